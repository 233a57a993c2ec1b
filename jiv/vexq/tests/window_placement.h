// What a user does to a window through the window manager, for the tests of remembered geometries.
#pragma once

#include <QRect>
#include <QTest>
#include <QWidget>
#include <string>

#include "jiv/vexq/tests/gui_test.h"

namespace brenvox_testing {

class PLACING_TEST : public X_GUI_TEST {
protected:
    // Moves and sizes a shown window, and returns where it went.
    QRect place(QWidget& window, QPoint at, QSize size) const {
        const std::string id = std::to_string(window.winId());
        const QPoint before = window.pos();
        m_x.xdotool({"windowsize", id, std::to_string(size.width()), std::to_string(size.height())});
        m_x.xdotool({"windowmove", id, std::to_string(at.x()), std::to_string(at.y())});
        // A window shown before already has a place of its own: wait until the move has arrived too.
        EXPECT_TRUE(process_until([&] { return window.size() == size && window.pos() != before; }));
        return window.geometry();
    }

    // Closes a shown dialog with Escape.
    void escape(QWidget& window) const {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        m_x.xdotool({"key", "Escape"});
        EXPECT_TRUE(process_until([&] { return !window.isVisible(); }));
    }
};

}  // namespace brenvox_testing
