#pragma once

#include "jiv/vexq/tree/vexq_tree_view.h"

// A second view of a tree's model that does not scroll sideways with it, to keep the first columns in sight. It is a
// child of the main view and follows it on request; the owner sets its model, places it and hides columns.
class VEXQ_EXPORT VEXQ_FROZEN_TREE_VIEW : public VEXQ_TREE_VIEW {
    Q_OBJECT

public:
    explicit VEXQ_FROZEN_TREE_VIEW(VEXQ_TREE_VIEW* main_view);
    ~VEXQ_FROZEN_TREE_VIEW() override;

    // Takes over what the main view has expanded, and its vertical position.
    void sync_expanded_state();

    // Takes over what `other` has expanded in one subtree. Does nothing if it shows another model.
    void sync_expanded_state(VEXQ_TREE_VIEW* other, const QModelIndex& index);

Q_SIGNALS:
    void mouse_hover_entered(QModelIndex index);
    void mouse_hover_leave();

public Q_SLOTS:
    // Both change this view alone, then scroll it to the main view's position.
    void expand_all();
    void collapse_all();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void follow_main_view();

    VEXQ_TREE_VIEW* m_main_view;
};
