#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <cmath>

#include "jiv/vexq/zoom/tests/zoom_fixture.h"
#include "jiv/vexq/zoom/vexq_view_sys.h"
#include "testing/child_process.h"
#include "testing/internal_error.h"

namespace brenvox_testing {
namespace {

class View : public GUI_TEST {
protected:
    TEST_VIEW m_view;
};

TEST_F(View, CapsTheZoomSoThatThePictureFitsAWidget) {
    EXPECT_EQ(m_view.get_max(), 16'777'215);
    const QSignalSpy resized(&m_view, &VEXQ_VIEW::update_birds_eye_view_size);
    m_view.set_logical_size({0, 0, 1000, 10});
    EXPECT_EQ(resized.count(), 1);
    m_view.set_zoom(INFINITY);
    EXPECT_EQ(m_view.get_zoom(), 16'777);
    EXPECT_EQ(m_view.zoom_in(2), 1);
    m_view.set_zoom(0.002f);
    EXPECT_FLOAT_EQ(m_view.zoom_out(8), 2);
}

TEST_F(View, SurvivesAbsurdExtentsAndZooms) {
    m_view.set_logical_size({QPoint(-2'000'000'000, 0), QPoint(2'000'000'000, 9)});
    m_view.set_zoom(1000);
    EXPECT_EQ(m_view.minimumSize(), QSize(QWIDGETSIZE_MAX - 1, 10'000));
    m_view.set_zoom(NAN);
    EXPECT_EQ(m_view.zoom_in(NAN), 1);
    m_view.set_logical_size({});
    m_view.zoom_fit({1, 1});
    EXPECT_EQ(m_view.get_zoom(), 1000);
}

TEST_F(View, ScalingSeparatesTheLevelFromTheAbsoluteZoom) {
    m_view.set_zoom_scaling(2);
    m_view.set_zoom_min_max(0.5, 10);
    m_view.set_zoom(4);
    EXPECT_EQ(m_view.get_absolute_zoom_multiplier(), 8);
    m_view.set_zoom_scaling(4);
    EXPECT_EQ(m_view.get_zoom(), 2);
    EXPECT_EQ(m_view.get_zoom_min(), 0.5);
    EXPECT_EQ(m_view.get_zoom_max(), 10);
}

TEST_F(View, CentresASmallPictureAndStartsALargeOneAtItsCorner) {
    m_view.resize(300, 100);
    m_view.set_logical_size({-20, 40, 100, 100});
    EXPECT_EQ(m_view.get_physical(QPoint(-20, 40)), QPoint(100, 0));
    m_view.set_zoom(4);
    EXPECT_EQ(m_view.get_physical(QRect(-20, 40, 10, 10)), QRect(0, 0, 40, 40));
    EXPECT_EQ(m_view.get_logical(QSize(11, 7)), QSize(2, 1));

    m_view.set_static_scaling_transform(QTransform::fromScale(2, 2));
    m_view.update_transform();
    EXPECT_EQ(m_view.get_logical(QPoint(80, 0)), QPoint(0, 20));

    m_view.zoom_fit({101, 51});
    EXPECT_EQ(m_view.get_zoom(), 0.5);
}

TEST_F(View, EnlargesASizeToARatio) {
    const std::pair<double, QSize> cases[] = {{2, {100, 200}}, {0.5, {100, 50}}, {0.25, {160, 40}}, {0, {100, 40}}};
    for (const auto& [ratio, expected] : cases) {
        QSize size(100, 40);
        TEST_VIEW::adjust_size_to_ratio(ratio, size);
        EXPECT_EQ(size, expected) << ratio;
    }
}

TEST_F(View, PrintsAllFourCornersInsideTheMargins) {
    m_view.set_logical_size({500, -50, 100, 100});
    m_view.m_squares = {{500, -50, 5, 5}, {595, -50, 5, 5}, {500, 45, 5, 5}, {595, 45, 5, 5}};
    QPrinter printer;
    printer.setOutputFileName("view.pdf");
    printer.setPageLayout({QPageSize(QSize(400, 600)), QPageLayout::Portrait, {50, 50, 50, 50}});
    QPainter painter(&printer);
    m_view.adjust_painter(&painter, &printer);
    m_view.paint(&painter, nullptr, nullptr, {}, false);
    painter.end();

    output_of({"pdftoppm", "-r", "72", "-singlefile", "view.pdf", "page"});
    const QRect drawn = red_bounds(QImage("page.ppm"));
    EXPECT_LE(distance(drawn.topLeft(), {50, 50}), 2);
    EXPECT_LE(distance(drawn.bottomRight(), {347, 347}), 2);
}

TEST_F(View, HighlightsOnlyASmallSelection) {
    m_view.resize(800, 600);
    m_view.show();
    m_view.animate_selection_rect({100, 100, 200, 200}, Qt::red, 60'000);
    const auto* patch = m_view.findChild<QLabel*>();
    EXPECT_FALSE(patch->isVisible());
    m_view.on_stop_animation_rect();

    m_view.animate_selection_rect({100, 100, 10, 30}, Qt::red, 50);
    EXPECT_EQ(red_bounds(m_view.grab().toImage()), QRect(60, 60, 90, 110));
    EXPECT_TRUE(process_until([&] { return patch->size().isEmpty(); }));
    m_view.on_stop_animation_rect();
    EXPECT_FALSE(patch->isVisible());
}

TEST_F(View, PhysicalDrawingDropsTheZoomForAScope) {
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    const QTransform zoomed(3, 0, 0, 3, 7, 9);
    painter.setTransform(zoomed);
    for (const bool reset : {false, true}) {
        const VEXQ_VIEW::VEXQ_PHYSICAL_DRAWING_HANDLE handle(&painter, reset);
        EXPECT_EQ(painter.transform().map(QPoint(1, 1)), reset ? QPoint(1, 1) : QPoint(8, 10));
    }
    EXPECT_EQ(painter.transform(), zoomed);
}

TEST_F(View, RefusesZoomsThatAreNotPositive) {
    EXPECT_INTERNAL_ERROR(m_view.set_zoom(0), "factor > 0.0f");
    EXPECT_INTERNAL_ERROR(m_view.zoom_out(-1), "delta > 0.0f");
    EXPECT_INTERNAL_ERROR(m_view.set_zoom_min_max(1, 0), "max > 0.0f");
}

}  // namespace
}  // namespace brenvox_testing
