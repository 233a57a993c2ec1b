#include <QGraphicsItem>
#include <QTest>
#include <QToolButton>

#include "jiv/vexq/zoom/tests/zoom_fixture.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view_content.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view_titlebar.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"

namespace brenvox_testing {
namespace {

void press_escape() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

class Overview : public ZOOM_TEST {
protected:
    Overview() {
        m_area->get_birds_eye_view_action()->trigger();
        settle();
    }

    QString offered_moves() const {
        QStringList names;
        for (const auto* button : m_window->titleBarWidget()->findChildren<QToolButton*>()) {
            if (button->isVisible()) {
                names << button->objectName().remove("m_goto_").remove("_button");
            }
        }
        return names.join(' ');
    }

    VEXQ_BIRDS_EYE_VIEW* m_window = m_area->findChild<VEXQ_BIRDS_EYE_VIEW*>();
    Ui_Birds_Eye_View_TitleBar_Widget& m_buttons =
        *m_window->findChild<VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET*>()->get_ui();
};

TEST_F(Overview, TakesTheShapeOfThePicture) {
    const std::pair<QSize, QSize> cases[] = {
        {{2000, 1000}, {300, 150}}, {{1000, 3000}, {100, 300}}, {{100'000, 1}, {300, 1}}, {{0, 0}, {300, 300}}};
    for (const auto& [picture, expected] : cases) {
        m_view->set_logical_size({{}, picture});
        settle();
        EXPECT_EQ(m_window->widget()->size(), expected);
    }
}

TEST_F(Overview, MovesBetweenCornersByButtonsAndByItsTitle) {
    m_area->zoom_fit();
    settle();
    EXPECT_EQ(offered_moves(), "bottom_right bottom right m_close");
    m_buttons.m_goto_bottom_right_button->click();
    EXPECT_EQ(m_window->geometry(), QRect(499, 429, 300, 170));
    EXPECT_EQ(offered_moves(), "top_left top left m_close");
    m_buttons.m_goto_left_button->click();
    m_buttons.m_goto_top_button->click();
    EXPECT_EQ(m_window->pos(), QPoint(0, 0));

    perform(m_window->titleBarWidget(), {{50, 10}, {550, 110}});
    EXPECT_EQ(m_window->pos(), QPoint(500, 100));
    EXPECT_EQ(offered_moves(), "bottom_left bottom left m_close");
    perform(m_window->titleBarWidget(), {{50, 10}, {51, 10}});
    EXPECT_EQ(m_window->pos(), QPoint(500, 100));

    m_buttons.m_close_button->click();
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(Overview, ScrollsAndZoomsTheViewWhateverItsOrigin) {
    m_view->set_logical_size({-1000, 600, 3000, 1500});
    settle();
    perform(m_window->widget(), {{199, 100}, {200, 100}});
    EXPECT_LE(distance(logical_at({400, 300}), {1000, 1600}), 25);

    perform(m_window->widget(), {{100, 50}, {120, 55}, Qt::RightButton, {}, press_escape});
    EXPECT_EQ(m_view->get_zoom(), 1);
    perform(m_window->widget(), {{100, 50}, {120, 55}, Qt::RightButton});
    EXPECT_NEAR(m_view->get_zoom(), 4, 0.05);
    EXPECT_LE(distance(logical_at({400, 300}), {100, 1150}), 5);
}

TEST_F(Overview, RepaintsAfterAScrollInAnyModeAndThenRests) {
    m_area->get_pan_mode_action()->trigger();
    const int before = m_view->m_overview_paints;
    scroll_to({500, 500});
    const int after = m_view->m_overview_paints;
    EXPECT_GT(after, before);
    settle();
    EXPECT_EQ(m_view->m_overview_paints, after);
}

// Fills the scene, and counts its paints.
class SHEET : public QGraphicsRectItem {
public:
    SHEET() : QGraphicsRectItem(0, 0, 3000, 1500) {}
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) override {
        painter->fillRect(rect(), Qt::red);
        ++m_paints;
        if (auto* viewport = qobject_cast<VEXQ_VIEWPORT*>(widget)) {
            viewport->perf_debug()->m_microseconds["sheet"] += 25'000;
            viewport->perf_debug()->m_calls["sheet"] += 3;
        }
    }
    int m_paints = 0;
};

class GraphicsView : public GUI_TEST {
protected:
    GraphicsView() {
        m_scene.addItem(m_sheet);
        m_scene.setSceneRect(m_sheet->rect());
        m_view.setScene(&m_scene);
        m_view.resize(800, 600);
    }

    VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET& open_overview() {
        m_view.create_birds_eye_view();
        show_and_activate(m_view);
        EXPECT_FALSE(m_view.get_birds_eye_view()->isVisible());
        m_view.get_birds_eye_view_action()->trigger();
        settle();
        return *m_view.get_birds_eye_view()->get_birds_eye_graphics_view_widget();
    }

    QPoint center() const { return m_view.mapToScene(m_view.viewport()->rect().center()).toPoint(); }

    VEXQ_GRAPHICS_SCENE m_scene;
    SHEET* m_sheet = new SHEET;
    VEXQ_GRAPHICS_VIEW m_view;
};

TEST_F(GraphicsView, IsSteeredByItsOverviewWhichThenRests) {
    QWidget* overview = open_overview().viewport();
    perform(overview, {{59, 40}, {60, 40}});
    EXPECT_LE(distance(center(), {600, 400}), 40);

    perform(overview, {{200, 100}, {220, 105}, Qt::RightButton, {}, press_escape});
    EXPECT_TRUE(m_view.transform().isIdentity());
    perform(overview, {{200, 100}, {220, 105}, Qt::RightButton});
    EXPECT_NEAR(m_view.transform().m11(), 3.6, 0.3);
    EXPECT_LE(distance(center(), {2120, 1070}), 40);

    const int paints = m_sheet->m_paints;
    settle();
    EXPECT_EQ(m_sheet->m_paints, paints);
}

TEST_F(GraphicsView, ItsActionOnlyEverShowsTheOverview) {
    open_overview();
    m_view.get_birds_eye_view_action()->trigger();
    EXPECT_TRUE(m_view.get_birds_eye_view()->isVisible());
    EXPECT_TRUE(m_view.get_birds_eye_view_action()->isChecked());
    m_view.hide_birds_eye_view();
    EXPECT_FALSE(m_view.get_birds_eye_view_action()->isChecked());
}

TEST_F(GraphicsView, CombinesOverviewTransformsWithTheDefaultOne) {
    const VEXQ_GRAPHICS_VIEW& overview = open_overview();
    m_view.preset_bev_transform(QTransform::fromScale(2, 2), false);
    m_view.combine_with_default_bev_transform(QTransform::fromScale(3, 1));
    m_view.combine_with_default_bev_transform(QTransform::fromScale(1, 3));
    EXPECT_EQ(overview.transform(), QTransform::fromScale(2, 6));
}

// The switch is read at the first paint of the process.
TEST_F(GraphicsView, ShowsTheTimingsOfTheLastPaintWhenAsked) {
    if (ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "vexq_graphics_view_perf_debug=on"}}})) {
        return;
    }
    m_view.viewport()->grab();
    EXPECT_NE(m_view.viewport()->grab().toImage().pixelColor(8, 10), Qt::red);
    VEXQ_PERF_DEBUG& timings = *static_cast<VEXQ_VIEWPORT*>(m_view.viewport())->perf_debug();
    timings.m_microseconds["axes"] = 10'000;
    EXPECT_EQ(timings.to_string(), "\naxes: 10000 usec (0 calls)\nsheet: 25 msec (3 calls)");
}

TEST_F(GraphicsView, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(VEXQ_GRAPHICS_VIEW().create_birds_eye_view(), "scene()!=nullptr");
    EXPECT_INTERNAL_ERROR(m_view.set_bev_source_graphics_view(&m_view), "m_birds_eye_view != nullptr");
    m_view.create_birds_eye_view();
    EXPECT_INTERNAL_ERROR(m_view.get_birds_eye_view()->do_move_widget_to_left(), "Unsupported bird's eye view");
}

}  // namespace
}  // namespace brenvox_testing
