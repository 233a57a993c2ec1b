#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"
#include "jiv/vexq/tree/vexq_tree_model.h"

class VEXQ_TREE_VIEW;

// The window of vexq_show_widget_inspector(). It deletes itself when closed.
class VEXQ_WIDGET_INSPECTOR : public VEXQ_DIALOG {
    Q_OBJECT

public:
    explicit VEXQ_WIDGET_INSPECTOR(QWidget* parent);
    ~VEXQ_WIDGET_INSPECTOR() override;

    // Lists the objects as they are now, and writes the dump if that is switched on.
    void refresh();

protected Q_SLOTS:
    void resize_all_columns_to_fit();

private:
    void fill_model();
    void write_dump() const;

    VEXQ_TREE_VIEW* m_widget_tree;
    VEXQ_TREE_MODEL m_model;
};
