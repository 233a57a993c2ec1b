#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/window/vexq_busy_dlg.h"
#include "jiv/vexq/window/vexq_busy_indicator.h"
#include "jiv/vexq/window/vexq_busy_wnd.h"

using namespace brenvox_testing;

namespace {

constexpr int NEVER_MS = 1000000;

bool is_waiting() {
    return QApplication::overrideCursor() != nullptr;
}

class Busy : public GUI_TEST {
protected:
    Busy() {
        m_parent.setWindowFlag(Qt::FramelessWindowHint);
        m_parent.setGeometry(200, 150, 500, 400);
        m_parent.show();
    }
    ~Busy() override { EXPECT_FALSE(is_waiting()); }

    bool is_centered(const QWidget& child) const {
        return (child.geometry().center() - m_parent.rect().center()).manhattanLength() <= 4;
    }

    QWidget m_parent;
};

}  // namespace

TEST_F(Busy, BoxIsCenteredInItsParentAndIgnoresEscape) {
    VEXQ_BUSY_DLG box("Saving", nullptr, &m_parent);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible() && !box.isWindow() && is_waiting());
    EXPECT_TRUE(is_centered(box));
}

TEST_F(Busy, BoxWithoutAParentIsAFramedWindow) {
    const VEXQ_BUSY_DLG box;
    EXPECT_TRUE(box.isVisible() && box.isWindow());
    EXPECT_EQ(box.windowTitle(), "Brenvox");
    EXPECT_EQ(box.findChild<QLabel*>()->frameShape(), QFrame::Box);
}

TEST_F(Busy, PanelFollowsItsParentAndCanBeDragged) {
    VEXQ_BUSY_WND panel(&m_parent, {}, false);
    EXPECT_FALSE(is_waiting());
    panel.show_up("");
    EXPECT_TRUE(is_waiting());
    m_parent.resize(700, 300);
    EXPECT_TRUE(process_until([&] { return is_centered(panel); }));

    const QPoint start = panel.pos();
    QTest::mousePress(&panel, Qt::LeftButton, {}, {5, 5});
    QMouseEvent drag(QEvent::MouseMove, {}, panel.mapToGlobal({25, 15}), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&panel, &drag);
    EXPECT_EQ(panel.pos(), start + QPoint(20, 10));
}

TEST_F(Busy, IndicatorEscalatesAndStopsOnce) {
    {
        const VEXQ_BUSY_INDICATOR cursor_only(&m_parent, NEVER_MS, 0);
        EXPECT_FALSE(is_waiting());
        ASSERT_TRUE(process_until(is_waiting));
        EXPECT_FALSE(m_parent.findChild<VEXQ_BUSY_WND*>()->isVisible());
    }
    VEXQ_BUSY_INDICATOR indicator("Routing", &m_parent, 0, 0);
    const QSignalSpy stopped(&indicator, &VEXQ_BUSY_INDICATOR::stop_button_clicked);
    indicator.show_stop_button();
    auto* stop = m_parent.findChild<QPushButton*>();
    ASSERT_TRUE(process_until([&] { return stop->isVisible(); }));
    stop->click();
    stop->click();
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(Busy, IndicatorOutlivesItsParent) {
    auto* parent = new QWidget(&m_parent);
    parent->show();
    VEXQ_BUSY_INDICATOR indicator(parent, 0, NEVER_MS);
    ASSERT_TRUE(process_until(is_waiting));
    delete parent;
    indicator.set_busy_text("Nobody reads this");
}
