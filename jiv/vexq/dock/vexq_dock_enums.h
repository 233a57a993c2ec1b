#pragma once

// The states that a dock widget can be in, and the buttons of its title bar; shared by the widget and the title bar.

enum VEXQ_DOCK_WIDGET_VISIBILITY_ENUM : int {
    VEXQ_DOCK_WIDGET_OPEN,
    VEXQ_DOCK_WIDGET_MINIMIZED,  // auto-hidden behind a side button
    VEXQ_DOCK_WIDGET_DETACHED,   // floating
    VEXQ_DOCK_WIDGET_CLOSED,
};

enum VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET_BUTTON_ENUM : int {
    VEXQ_TITLEBAR_NO_BUTTON,
    VEXQ_TITLEBAR_MENU_BUTTON,
    VEXQ_TITLEBAR_AUTO_HIDE_BUTTON,
    VEXQ_TITLEBAR_DETACH_BUTTON,
    VEXQ_TITLEBAR_CLOSE_BUTTON,
};
