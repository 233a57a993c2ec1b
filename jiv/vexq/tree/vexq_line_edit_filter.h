#pragma once

#include <QLineEdit>

#include "jiv/vexq/vexq_export.h"

class QToolButton;

// The search field above a filtered tree, with a clear button, an option button and examples of keywords in its
// context menu. The owner connects its text to a VEXQ_TREE_FILTER_PROXY_MODEL and gives the option button a purpose.
class VEXQ_EXPORT VEXQ_LINE_EDIT_FILTER : public QLineEdit {
    Q_OBJECT

public:
    explicit VEXQ_LINE_EDIT_FILTER(QWidget* parent = nullptr);
    ~VEXQ_LINE_EDIT_FILTER() override;

    QToolButton* get_clear_button() const;

    // The option button. Hide it if it has no use.
    QToolButton* get_history_button() const;

public Q_SLOTS:
    void update_close_button(const QString& text);

    // Opens a modeless dialog, which lives as long as the field.
    void show_examples();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QToolButton* m_clear_button = nullptr;
    QToolButton* m_option_button = nullptr;
};
