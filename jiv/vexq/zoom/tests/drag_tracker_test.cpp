#include "jiv/vexq/zoom/vexq_drag_tracker.h"

#include <QTest>
#include <gsl/util>
#include <utility>

#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/zoom/tests/zoom_fixture.h"
#include "jiv/vexq/zoom/vexq_drag_tracker_callback.h"
#include "testing/internal_error.h"

namespace brenvox_testing {
namespace {

using TRACKER = VEXQ_DRAG_TRACKER;

// Tracks every press.
class PAD : public QWidget {
public:
    std::function<QRect(QPoint)> m_track = [this](QPoint press) {
        return TRACKER::track_rect(this, press, nullptr, 0);
    };
    QRect m_result;

protected:
    void mousePressEvent(QMouseEvent* event) override { m_result = m_track(event->pos()); }
};

class DragTracker : public APP_TEST {
protected:
    DragTracker() {
        m_area.setWidget(m_pad);
        m_pad->resize(300, 2000);
        m_area.resize(400, 300);
        show_and_activate(m_area);
    }

    QRect tracked(const DRAG& drag) {
        perform(m_pad, drag);
        return m_pad->m_result;
    }

    QScrollArea m_area;
    PAD* m_pad = new PAD;
};

TEST_F(DragTracker, ReturnsTheBandCutToTheWidget) {
    EXPECT_EQ(tracked({{50, 60}, {-20, 100}}), QRect(0, 60, 51, 41));
    EXPECT_EQ(tracked({{50, 60}}), QRect(50, 60, 0, 0));
    EXPECT_TRUE(m_pad->children().isEmpty());
}

TEST_F(DragTracker, IsCancelledByEscapeAtTheFocusWidgetAndByHiding) {
    DRAG drag{{50, 60}, {90, 100}};
    drag.before_release = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    EXPECT_EQ(tracked(drag), QRect());
    drag.before_release = [&] { m_area.hide(); };
    EXPECT_EQ(tracked(drag), QRect());
}

TEST_F(DragTracker, KeepsARatio) {
    m_pad->m_track = [&](QPoint press) { return TRACKER::track_rect(m_pad, press, nullptr, 2); };
    EXPECT_EQ(tracked({{100, 100}, {180, 110}}), QRect(100, 100, 81, 41));
    EXPECT_EQ(tracked({{100, 100}, {95, 70}}), QRect(40, 70, 61, 31));
}

TEST_F(DragTracker, ResizesARectangleByEachHandle) {
    const QRect rect(10, 10, 100, 50);
    const struct {
        QPoint press;
        unsigned handle;
        Qt::CursorShape cursor;
        QRect resized;  // by a drag to (40, 30)
    } cases[] = {
        {{10, 10}, 1, Qt::SizeFDiagCursor, {40, 30, 71, 31}},   {{63, 17}, 2, Qt::SizeVerCursor, {10, 30, 101, 31}},
        {{102, 10}, 4, Qt::SizeBDiagCursor, {10, 30, 31, 31}},  {{109, 31}, 8, Qt::SizeHorCursor, {10, 10, 31, 51}},
        {{109, 59}, 16, Qt::SizeFDiagCursor, {10, 10, 31, 21}}, {{56, 52}, 32, Qt::SizeVerCursor, {10, 10, 101, 21}},
        {{17, 59}, 64, Qt::SizeBDiagCursor, {40, 10, 71, 21}},  {{10, 38}, 128, Qt::SizeHorCursor, {40, 10, 71, 51}},
    };
    for (const auto& [press, handle, cursor, resized] : cases) {
        QPoint fixed1;
        QPoint fixed2;
        EXPECT_EQ(TRACKER::hit_handle(rect, press, &fixed1, &fixed2, 0), handle);
        EXPECT_EQ(TRACKER::get_cursor(rect, press, Qt::ArrowCursor).shape(), cursor);
        m_pad->m_track = [&](QPoint start) { return TRACKER::track_rect(m_pad, start, fixed1, fixed2, nullptr, 0); };
        EXPECT_EQ(tracked({press, {40, 30}}), resized) << handle;
    }
    EXPECT_EQ(TRACKER::get_cursor(rect, {64, 17}, Qt::CrossCursor).shape(), Qt::CrossCursor);
    EXPECT_TRUE(TRACKER::hit_handle(QPoint(0, 0), QPoint(50, 50), QPoint(46, 53), 0));
    EXPECT_FALSE(TRACKER::hit_handle(QPoint(0, 0), QPoint(50, 50), QPoint(54, 50), 0));
}

TEST_F(DragTracker, ScrollsAfterAPointerOutsideTheArea) {
    QCursor::setPos(m_area.mapToGlobal({100, 350}));
    const VEXQ_RECT_DRAG_TRACKER_CALLBACK band(m_pad, {10, 10}, &m_area);
    EXPECT_TRUE(process_until([&] { return m_area.verticalScrollBar()->value() > 150; }));
}

TEST_F(DragTracker, DrawsOnlyActiveHandlesAndAtAFixedSize) {
    struct RESTRICTED : TRACKER {
        // Returns the handles that were active before.
        static unsigned allow(unsigned handles) { return std::exchange(s_ACTIVE_RESIZE_HANDLES, handles); }
    };
    // The choice is the process's, and the tests that follow need every handle.
    const auto restore =
        gsl::finally([active = RESTRICTED::allow(TRACKER::BOTTOM_RIGHT_HANDLE)] { RESTRICTED::allow(active); });
    EXPECT_EQ(TRACKER::hit_handle(QRect(0, 0, 50, 50), {0, 0}), TRACKER::NO_HANDLE);

    const auto drawn = [](const std::function<void(QPainter*)>& draw) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(4, 4);
        draw(&painter);
        return red_bounds(image);
    };
    const VEXQ_PEN pen(QPen(Qt::red, 0, Qt::NoPen));
    EXPECT_EQ(
        drawn([&](QPainter* painter) { TRACKER::draw_resize_handles(painter, pen, QRect(10, 10, 30, 20), true); }),
        QRect(152, 112, 8, 8));
    EXPECT_EQ(drawn([&](QPainter* painter) {
                  TRACKER::draw_resize_handle(painter, pen, {10, 10}, 12);
              }),
              QRect(34, 34, 12, 12));
    EXPECT_EQ(drawn([&](QPainter* painter) {
                  TRACKER::draw_resize_handle(painter, pen, {10, 10});
              }),
              QRect(36, 36, 8, 8));
    EXPECT_EQ(drawn([&](QPainter* painter) { TRACKER::draw_resize_handle(painter, pen, {10, 10}, 0); }), QRect());
}

using DragTrackerMisuse = GUI_TEST;

TEST_F(DragTrackerMisuse, IsAnInternalError) {
    QWidget widget;
    EXPECT_INTERNAL_ERROR(TRACKER::track_rect(&widget, {}, {0, 0}, {5, 5}, nullptr, 0), "Incorrect fixed points");
    EXPECT_INTERNAL_ERROR(TRACKER::track(&widget, {}, nullptr, 0), "m_callback != NULL");
}

}  // namespace
}  // namespace brenvox_testing
