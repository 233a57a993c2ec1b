// What stands for an auto-hidden dock on the edge of the main window.
#pragma once

#include <QMap>
#include <QToolBar>
#include <QToolButton>

#include "jiv/vexq/vexq_export.h"

class VEXQ_DOCK_WIDGET;

// Bears the dock's title, turned on the left and right edges, and shows the dock while it is checked. Of the docks of
// one edge only one is out at a time. The dock must outlive it.
class VEXQ_EXPORT VEXQ_DOCK_WIDGET_BUTTON : public QToolButton {
    Q_OBJECT

public:
    // Takes the icon of the main menu's entry that reads like the dock's title.
    explicit VEXQ_DOCK_WIDGET_BUTTON(VEXQ_DOCK_WIDGET* dock, QWidget* parent = nullptr);
    ~VEXQ_DOCK_WIDGET_BUTTON() override;

    Qt::ToolBarArea get_area() const { return m_area; }
    void set_area(Qt::ToolBarArea area);
    VEXQ_DOCK_WIDGET* get_dock_widget() const { return m_dock; }

    // Takes the button off the bar in which it stands, if any.
    void leave_bar();

    QSize sizeHint() const override;

protected Q_SLOTS:
    void on_clicked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool is_turned() const;

    Qt::ToolBarArea m_area = Qt::LeftToolBarArea;
    VEXQ_DOCK_WIDGET* m_dock;
};

// The buttons of one edge. It is visible while it has any, and does not own them.
class VEXQ_EXPORT VEXQ_DOCK_WIDGET_BUTTON_BAR : public QToolBar {
    Q_OBJECT

public:
    explicit VEXQ_DOCK_WIDGET_BUTTON_BAR(Qt::ToolBarArea area, QWidget* parent = nullptr);

    // A button stands in one bar, once: it leaves any other, and keeps its place in this one.
    void add_button(VEXQ_DOCK_WIDGET_BUTTON* button);

    // The button lives on without a parent. One that is not in this bar is left alone.
    void remove_button(VEXQ_DOCK_WIDGET_BUTTON* button);

    QMap<QWidget*, QAction*> get_button_action_map() const { return m_actions; }
    QList<VEXQ_DOCK_WIDGET_BUTTON*> get_buttons() const;

private:
    QMap<QWidget*, QAction*> m_actions;
};
