#pragma once

#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/vexq_export.h"

class QToolButton;
class VEXQ_FLOW_NAVIGATOR;
class VEXQ_VERTICAL_LABEL;

// The fixed dock of the flow navigator. The user can collapse it to a narrow strip, from which the list pops out on a
// click; that choice is kept in the setting "Flow_Navigator_Collapsed".
class VEXQ_EXPORT VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET : public VEXQ_DOCK_WIDGET {
    Q_OBJECT

public:
    explicit VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET(QWidget* parent = nullptr);
    ~VEXQ_FLOW_NAVIGATOR_DOCK_WIDGET() override;

    // The dock owns it.
    VEXQ_FLOW_NAVIGATOR* get_flow_navigator() const { return m_navigator; }

protected Q_SLOTS:
    // Collapses or expands.
    void collapse_clicked();

    // Pop the list out of the strip and put it back.
    void show_clicked();
    void hide_navigator();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void label_button(bool collapsed);
    bool is_popped_out() const;
    bool ends_pop_out(const QEvent& event) const;

    VEXQ_FLOW_NAVIGATOR* m_navigator;
    QToolButton* m_collapse_button;
    VEXQ_VERTICAL_LABEL* m_strip;
};
