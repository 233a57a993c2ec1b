#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "jiv/vexq/zoom/tests/zoom_fixture.h"
#include "jiv/vexq/zoom/vexq_magnifying_glass_widget.h"

namespace brenvox_testing {
namespace {

using ZoomTools = ZOOM_TEST;

constexpr QPoint PRESS(300, 700);

TEST_F(ZoomTools, GesturesAndZoomDragsAnnounceAndApplyTheirZoom) {
    const struct {
        Qt::MouseButton button;
        QPoint move;
        const char* label;
        float zoom;
    } cases[] = {
        {Qt::LeftButton, {0, 0}, "", 1.25f},
        {Qt::LeftButton, {9, 9}, "zoom in", 1.25f},
        {Qt::LeftButton, {-30, -100}, "zoom in 120%", 1.2f},
        {Qt::LeftButton, {30, -100}, "zoom out 80%", 0.8f},
        {Qt::LeftButton, {30, -600}, "zoom out 0.5%", 0.005f},
        {Qt::LeftButton, {-30, 30}, "zoom fit", 799.0f / 4000},
        {Qt::LeftButton, {99, 0}, "zoom in", 8.01f},
        {Qt::RightButton, {0, 0}, "", 0.8f},
        {Qt::RightButton, {5, -61}, "112.2%", 1.122f},
        {Qt::RightButton, {5, 100}, "80%", 0.8f},
        {Qt::RightButton, {5, 600}, "0.5%", 0.005f},
    };
    m_area->get_zoom_mode_action()->trigger();
    for (const auto& [button, move, label, zoom] : cases) {
        m_view->set_zoom(1);
        settle();
        QString shown;
        perform(m_view, {PRESS, PRESS + move, button, {}, [&] {
                             if (auto* text = m_view->findChild<QLabel*>(); text->isVisible()) {
                                 shown = text->text();
                             }
                         }});
        EXPECT_EQ(shown, label);
        EXPECT_FLOAT_EQ(m_view->get_zoom(), zoom) << label;
        EXPECT_TRUE(m_view->children().isEmpty());
    }
}

TEST_F(ZoomTools, ABandZoomsOutUnlessItIsTinyOrEmpty) {
    const std::pair<QPoint, float> cases[] = {{{199, 99}, 0.25125f}, {{9, 9}, 0.8f}, {{-1, 50}, 0.8f}};
    m_area->get_zoom_mode_action()->trigger();
    m_area->set_zoom_drag_mode(false);
    for (const auto& [move, factor] : cases) {
        m_view->set_zoom(0.5f);
        settle();
        perform(m_view, {PRESS, PRESS + move, Qt::RightButton});
        EXPECT_FLOAT_EQ(m_view->get_zoom(), 0.5f * factor) << move.x();
    }
}

TEST_F(ZoomTools, InSelectionModeTheViewGetsClicksAndRectangles) {
    perform(m_view, {{10, 20}, {110, 70}});
    EXPECT_EQ(m_view->m_dragged, std::pair(QRect(10, 20, 101, 51), QPoint(110, 70)));
    perform(m_view, {PRESS});
    perform(m_view, {PRESS, PRESS, Qt::LeftButton, Qt::ControlModifier});
    EXPECT_EQ(m_view->m_clicks, 2);
    EXPECT_EQ(m_view->get_zoom(), 1);

    m_view->m_selects = false;
    perform(m_view, {{10, 20}, {109, 70}});
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 8.01f);
}

TEST_F(ZoomTools, AModifierAbandonsAGesture) {
    m_area->get_zoom_mode_action()->trigger();
    perform(m_view, {PRESS, PRESS + QPoint(50, 50), Qt::LeftButton, Qt::AltModifier});
    EXPECT_EQ(m_view->get_zoom(), 1);
}

TEST_F(ZoomTools, ControlAndShiftPanUntilOneIsReleased) {
    const QSignalSpy ended(m_area, &VEXQ_ZOOM_SCROLL_AREA::pan_mode_off);
    perform(m_view, {{300, 300}, {200, 250}, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier});
    EXPECT_EQ(scroll_position(), QPoint(100, 50));
    EXPECT_TRUE(m_area->get_pan_mode_action()->isChecked());
    QTest::keyRelease(m_view.data(), Qt::Key_Control);
    EXPECT_FALSE(m_area->get_pan_mode_action()->isChecked());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ZoomTools, TheGlassEnlargesWhatIsUnderThePointerAndRemembersItsSettings) {
    m_view->m_squares = {{1395, 795, 10, 10}};
    scroll_to({1000, 500});
    m_area->get_magnifying_action()->trigger();
    const auto glass = [&] { return m_area->findChild<VEXQ_MAGNIFYING_GLASS_WIDGET*>(); };
    perform(m_view, {{1100, 600}, {1400, 800}, Qt::LeftButton, {}, [&] {
                         EXPECT_EQ(glass()->geometry(), QRect(300, 200, 300, 300));
                         EXPECT_EQ(red_bounds(m_area->grab().toImage()), QRect(385, 285, 30, 30));
                         turn_wheel(m_view, {}, {0, 120});
                         for (int turn = 0; turn < 5; ++turn) {
                             turn_wheel(m_view, {}, {0, 120}, Qt::ControlModifier);
                         }
                     }});
    EXPECT_EQ(glass(), nullptr);
    perform(m_view, {{1400, 800}, {1400, 800}, Qt::LeftButton, {}, [&] {
                         EXPECT_EQ(glass()->width(), 750);
                         EXPECT_EQ(red_bounds(m_area->grab().toImage()), QRect(380, 280, 40, 40));
                     }});
}

TEST_F(ZoomTools, EveryDragEndsWhenItsViewGoesAway) {
    const struct {
        QAction* (VEXQ_ZOOM_SCROLL_AREA::*tool)() const;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } drags[] = {
        {&VEXQ_ZOOM_SCROLL_AREA::get_zoom_mode_action, Qt::LeftButton, {}},
        {&VEXQ_ZOOM_SCROLL_AREA::get_zoom_mode_action, Qt::RightButton, {}},
        {&VEXQ_ZOOM_SCROLL_AREA::get_zoom_mode_action, Qt::LeftButton, Qt::ShiftModifier},
        {&VEXQ_ZOOM_SCROLL_AREA::get_magnifying_action, Qt::LeftButton, {}},
    };
    for (const auto& [tool, button, modifiers] : drags) {
        for (const bool whole_area : {false, true}) {
            const ZOOM_WINDOW window;
            (window.m_area->*tool)()->trigger();
            window.m_area->get_birds_eye_view_action()->trigger();
            QWidget* victim = whole_area ? static_cast<QWidget*>(window.m_area) : window.m_view;
            perform(window.m_view, {PRESS, PRESS + QPoint(40, 40), button, modifiers, [victim] { delete victim; }});
            EXPECT_TRUE(window.m_view.isNull());
        }
    }
}

class RealPointer : public X_GUI_TEST, protected ZOOM_WINDOW {
protected:
    RealPointer() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}

    // Runs xdotool's commands, starting at a point of the viewport, and waits for their effect.
    bool act(QPoint point, const QString& commands, const std::function<bool()>& done) {
        const QPoint screen = m_area->viewport()->mapToGlobal(point);
        std::vector<std::string> words{"mousemove", std::to_string(screen.x()), std::to_string(screen.y())};
        for (const QString& word : commands.split(' ')) {
            words.push_back(word.toStdString());
        }
        m_x.xdotool(words);
        const bool happened = process_until(done);
        settle();
        return happened;
    }

    std::function<bool()> zoom_is(float level) {
        return [this, level] { return std::abs(m_view->get_zoom() - level) < 0.001f; };
    }
};

TEST_F(RealPointer, DrivesTheTools) {
    scroll_to({1000, 500});
    m_area->get_zoom_mode_action()->trigger();
    const QPoint spot(500, 400);
    const auto drift = [&] {
        return distance(m_view->get_logical(m_view->mapFromGlobal(QCursor::pos())), {1500, 900});
    };

    const std::pair<const char*, float> steps[] = {
        {"click 1", 1.25f},
        {"keydown ctrl click 5 keyup ctrl", 1},
        {"click 3", 0.8f},
    };
    for (const auto& [commands, level] : steps) {
        ASSERT_TRUE(act(spot, commands, zoom_is(level))) << commands;
        EXPECT_LE(drift(), 2) << commands;
        EXPECT_LE(distance(logical_at(spot), {1500, 900}), 2) << commands;
    }
    ASSERT_TRUE(act({400, 400}, "mousedown 1 mousemove_relative -- -40 -125 mouseup 1", zoom_is(1)));
    ASSERT_TRUE(act({300, 400}, "mousedown 3 mousemove_relative -- 0 -250 mouseup 3", zoom_is(1.5f)));

    m_area->get_pan_mode_action()->trigger();
    const QPoint panned = scroll_position() + QPoint(-60, 30);
    EXPECT_TRUE(
        act(spot, "mousedown 1 mousemove_relative -- 60 -30 mouseup 1", [&] { return scroll_position() == panned; }));
}

}  // namespace
}  // namespace brenvox_testing
