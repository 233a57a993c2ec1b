#pragma once

#include <QMap>
#include <QPointer>

#include "jiv/vexq/tree/vexq_tree_view.h"
#include "jiv/vexq/vexq_export.h"

class QStandardItem;
class VEXQ_TREE_MODEL;

// The steps of a design flow as a list of actions under section titles. An item follows its action's text, icon and
// state, triggers it when clicked, and disappears with it.
//
//     QStandardItem* section = navigator->append_section("Compile");
//     navigator->append_action(start_action, section);
class VEXQ_EXPORT VEXQ_FLOW_NAVIGATOR : public VEXQ_TREE_VIEW {
    Q_OBJECT

public:
    explicit VEXQ_FLOW_NAVIGATOR(QWidget* parent = nullptr, unsigned int style = 0);
    ~VEXQ_FLOW_NAVIGATOR() override;

    // These make an item that the caller must put into the model, and keep there while its action lives.
    [[nodiscard]] QStandardItem* register_section(const QString& title);
    [[nodiscard]] QStandardItem* register_action(QAction* action);

    // These also append it: under the parent, or else at the top level.
    QStandardItem* append_section(const QString& title);
    QStandardItem* append_action(QAction* action, QStandardItem* parent = nullptr);

    VEXQ_TREE_MODEL* get_model() const { return m_model; }

Q_SIGNALS:
    // Just before the action is triggered.
    void action_triggered();

protected Q_SLOTS:
    void item_clicked(const QModelIndex& index);
    void update_item(int action_key);

private:
    struct ENTRY {
        QPointer<QAction> action;
        QStandardItem* item = nullptr;
    };

    void set_item_hidden(const QStandardItem& item, bool hidden);
    void hide_row_of(int action_key);

    QMap<int, ENTRY> m_action_map;  // the keys count from 1
    VEXQ_TREE_MODEL* m_model;
};
