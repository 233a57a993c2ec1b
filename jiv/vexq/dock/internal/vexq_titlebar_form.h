#pragma once

#include <array>

class QBoxLayout;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// The children of a dock's title bar. Everything exists twice, in a horizontal and in a vertical frame, both of which
// start hidden. The bar owns the widgets.
struct VEXQ_TITLEBAR_FORM {
    // From the title to the far end.
    enum ROLE { FLOAT, SEARCH, MENU, PIN, DETACH, CLOSE, ROLE_COUNT };

    struct FRAME {
        QFrame* frame;
        QBoxLayout* layout;
        QLabel* title;
        std::array<QToolButton*, ROLE_COUNT> buttons;
    };

    explicit VEXQ_TITLEBAR_FORM(QWidget* bar);

    const FRAME& frame(bool is_vertical) const { return is_vertical ? vertical : horizontal; }

    // These act on the button in both frames.
    std::array<QToolButton*, 2> buttons(ROLE role) const { return {horizontal.buttons[role], vertical.buttons[role]}; }
    void set_visible(ROLE role, bool visible) const;
    void set_checked(ROLE role, bool checked) const;

    FRAME horizontal;
    FRAME vertical;
};
