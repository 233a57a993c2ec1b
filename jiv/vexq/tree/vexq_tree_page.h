#pragma once

#include <QFrame>

#include "jiv/vexq/vexq_export.h"

class QLabel;
class QStandardItem;

// One page of settings: a title bar above a content widget. A derived page builds its controls into
// get_ui_page_widget(), gives that widget a window title, and connects the controls to changed().
class VEXQ_EXPORT VEXQ_TREE_PAGE : public QFrame {
    Q_OBJECT

public:
    explicit VEXQ_TREE_PAGE(int id = -1, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_TREE_PAGE() override;

    int get_id() const;
    void set_id(int id);

    // The page's entry in the sheet's tree, which owns it.
    QStandardItem* get_item() const;
    void set_item(QStandardItem* item);

    QString get_ui_page_title() const;
    void set_ui_page_title(const QString& title);
    void set_ui_page_title_visibility(bool visible);
    QWidget* get_ui_page_widget() const;

    // True from changed() until apply().
    virtual bool is_changed() const;

    // A notification that the sheet passes to all its pages.
    virtual void config_changed();

    // The sheet calls these three on changed pages only. Returning false from accept keeps the sheet open; reject
    // undoes edits; an override of apply stores the values and calls this one.
    virtual bool accept();
    virtual void reject();
    virtual void apply();

    // Returning false refuses to be left for another page.
    virtual bool pre_away_from_current_page();

Q_SIGNALS:
    void page_changed();

public Q_SLOTS:
    virtual void changed();

private:
    int m_id;
    bool m_changed = false;
    QLabel* m_title;
    QWidget* m_widget;
    QStandardItem* m_item = nullptr;
};
