#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/window/vexq_tool_bar.h"
#include "jiv/vexq/zoom/tests/zoom_fixture.h"
#include "jiv/vexq/zoom/vexq_set_zoom_dlg.h"
#include "testing/internal_error.h"

namespace brenvox_testing {
namespace {

using ScrollArea = ZOOM_TEST;
using ZoomDialog = ZOOM_TEST;

TEST_F(ScrollArea, ZoomKeepsTheAnchorInPlace) {
    scroll_to({1000, 500});
    const QSignalSpy levels(m_area, &VEXQ_ZOOM_SCROLL_AREA::zoom_level_changed);
    for (const float delta : {1.25f, 3.0f, 0.5f}) {
        QPoint anchor = scroll_position() + QPoint(200, 450);
        m_area->zoom_in(&anchor, delta);
        settle();
        EXPECT_LE(distance(logical_at({200, 450}), {1200, 950}), 1) << delta;
    }
    ASSERT_EQ(levels.count(), 3);
    EXPECT_FLOAT_EQ(levels.last().first().toFloat(), 1.875f);

    m_view->set_zoom_min_max(0.1f, 1.875f);
    const QPoint position = scroll_position();
    m_area->get_zoom_in_action()->trigger();
    settle();
    EXPECT_EQ(scroll_position(), position);
}

TEST_F(ScrollArea, ZoomsAndScrollsToRectangles) {
    const auto center = [&] {
        settle();
        return logical_at(m_area->viewport()->rect().center());
    };
    m_area->zoom_rect({1000, 500, 100, 50});
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 8.01f);
    EXPECT_LE(distance(center(), {1050, 525}), 1);

    m_area->zoom_on_logical_rect({2000, 1000, 100, 300});
    EXPECT_LE(distance(center(), {2050, 1150}), 1);
    EXPECT_NEAR(m_view->get_zoom() * 300, m_area->viewport()->height(), 2);

    m_area->scroll_to_logical_rect({500, 500, 10, 10});
    EXPECT_LE(distance(center(), {505, 505}), 5);

    m_area->get_zoom_fit_action()->trigger();
    settle();
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 799.0f / 4000);
    EXPECT_FALSE(m_area->horizontalScrollBar()->isVisible());
}

TEST_F(ScrollArea, FindsASelectionTooSmallToSeeOrGivesUp) {
    m_view->set_zoom(0.01f);
    m_view->m_selection = {3000, 1000, 4, 4};
    m_area->get_zoom_selection_action()->trigger();
    settle();
    EXPECT_GT(m_view->get_zoom(), 100);
    EXPECT_TRUE(m_view->m_selection.contains(logical_at({400, 300})));

    m_view->set_zoom_min_max(0.001f, 0.05f);
    m_view->set_zoom(0.01f);
    m_area->get_zoom_selection_action()->trigger();
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 0.01f);
}

TEST_F(ScrollArea, WheelScrollsAndWithControlZooms) {
    const int step = m_area->verticalScrollBar()->singleStep();
    turn_wheel(m_area->viewport(), {}, {0, -120});
    EXPECT_EQ(scroll_position(), QPoint(0, 3 * step));
    turn_wheel(m_area->viewport(), {}, {-1000, 0}, Qt::AltModifier);
    EXPECT_EQ(scroll_position(), QPoint(0, 4 * step));

    turn_wheel(m_area->viewport(), {}, {120, 0}, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 1.01f);
    turn_wheel(m_area->viewport(), {}, {0, -120}, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 1.01f / 1.25f);
}

TEST_F(ScrollArea, AHeldKeyScrollsOnceOnItsRelease) {
    QTest::keyPress(m_area.data(), Qt::Key_Right);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, {}, {}, true);
    QApplication::sendEvent(m_area, &repeat);
    EXPECT_EQ(scroll_position(), QPoint());
    QTest::keyRelease(m_area.data(), Qt::Key_Right);
    QTest::keyClick(m_area.data(), Qt::Key_PageDown);
    EXPECT_EQ(scroll_position(), QPoint(3 * m_area->horizontalScrollBar()->singleStep(), m_area->viewport()->height()));
}

TEST_F(ScrollArea, HandsOutAndTakesBackItsActions) {
    VEXQ_TOOL_BAR bar;
    m_area->add_mode_actions(&bar);
    m_area->insert_actions(&bar, m_area->get_pan_mode_action());
    EXPECT_EQ(bar.actions(),
              QList({m_area->get_zoom_mode_action(), m_area->get_magnifying_action(), m_area->get_zoom_in_action(),
                     m_area->get_zoom_out_action(), m_area->get_set_zoom_action(), m_area->get_zoom_fit_action(),
                     m_area->get_zoom_selection_action(), m_area->get_pan_mode_action()}));
    m_area->remove_mode_actions(&bar);
    m_area->remove_actions(&bar);
    EXPECT_TRUE(bar.actions().isEmpty());

    m_area->set_view(m_view, false);
    EXPECT_FALSE(m_area->get_magnifying_action()->isVisible());
    m_area->set_enabled(false);
    EXPECT_FALSE(m_area->get_zoom_fit_action()->isEnabled());
}

class ScrollAreaMisuse : public GUI_TEST, protected ZOOM_WINDOW {};

TEST_F(ScrollAreaMisuse, IsAnInternalError) {
    EXPECT_INTERNAL_ERROR(VEXQ_ZOOM_SCROLL_AREA().zoom_fit(), "m_view != NULL");
    EXPECT_INTERNAL_ERROR(m_area->zoom_in(nullptr, 0), "delta != 0");
    EXPECT_INTERNAL_ERROR(m_area->zoom_rect({0, 0, 0, 20}), "rect.isEmpty() == false");
}

TEST_F(ZoomDialog, OpensAtTheCurrentZoomAndAppliesTheAnswer) {
    m_view->set_zoom(1.25f);
    QString shown;
    QString answer;
    const MODAL_DRIVER driver([&](QWidget& dialog) {
        auto* combo_box = dialog.findChild<QComboBox*>();
        shown = combo_box->currentText();
        combo_box->setCurrentText(answer);
        static_cast<QDialog&>(dialog).accept();
    });
    answer = "40";
    m_area->get_set_zoom_action()->trigger();
    EXPECT_EQ(shown, "125.0%");
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 0.4f);
    answer = "Fit in Window";
    m_area->get_set_zoom_action()->trigger();
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 799.0f / 4000);
}

TEST_F(ZoomDialog, OffersAndAcceptsOnlyWhatTheLimitsAllow) {
    const VEXQ_SET_ZOOM_DLG dialog(10, 4000);
    auto* combo_box = dialog.findChild<QComboBox*>();
    EXPECT_EQ(combo_box->itemText(0), "12.5%");
    EXPECT_EQ(combo_box->itemText(combo_box->count() - 2), "3200.0%");

    const std::pair<const char*, float> answers[] = {{"125.5%", 125.5f}, {"5000", 4000}, {"0", 10}, {"", 100}};
    for (const auto& [text, percent] : answers) {
        combo_box->setEditText(text);
        EXPECT_EQ(dialog.get_selected_zoom(), percent) << text;
    }
    combo_box->clearEditText();
    QTest::keyClicks(combo_box, "-1234567.89%");
    EXPECT_EQ(dialog.get_current_text(), "123456.8%");

    EXPECT_LT(VEXQ_SET_ZOOM_DLG(0, INFINITY).findChild<QComboBox*>()->count(), 300);
}

// Typed with real keys: OK, Enter and the keypad's Enter apply the percentage as typed, held within the limits,
// whatever item of the list it begins.
class ZoomDialogOnScreen : public X_GUI_TEST {};

TEST_F(ZoomDialogOnScreen, OkAndEnterApplyThePercentageAsTyped) {
    struct CASE {
        const char* typed;
        const char* finish;  // "ok" to click OK, else a key
        float zoom;
    } cases[] = {
        {"20", "ok", 20},     {"5", "ok", 10},        {"12", "ok", 12},           {"3", "ok", 10},
        {"40", "ok", 40},     {"150", "ok", 150},     {"75", "ok", 75},           {"12.5", "ok", 12.5f},
        {"20", "Return", 20}, {"20", "Delete", 20},   {"125.5%", "ok", 125.5f},   {"5", "Return", 10},
        {"12", "Return", 12}, {"40", "KP_Enter", 40}, {"5000", "KP_Enter", 3200}, {"200", "Return", 200},
    };
    for (const CASE& each : cases) {
        VEXQ_SET_ZOOM_DLG dialog(10, 3200);
        auto* combo_box = dialog.findChild<QComboBox*>();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        combo_box->clearEditText();
        m_input.run(*combo_box, {type_text(each.typed)});
        if (std::string_view(each.finish) == "ok") {
            m_input.run(*buttons->button(QDialogButtonBox::Ok), {brenvox_testing::click_at(middle())});
        } else if (std::string_view(each.finish) == "Delete") {
            m_input.run(*combo_box, {press_keys({each.finish})});
            m_input.run(*buttons->button(QDialogButtonBox::Ok), {brenvox_testing::click_at(middle())});
        } else {
            m_input.run(*combo_box, {press_keys({each.finish})});
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << each.typed;
        EXPECT_FLOAT_EQ(dialog.get_selected_zoom(), each.zoom) << each.typed << " " << each.finish;
    }
}

// Typing and editing in the dialog's field, beside a plain field with the same validator: the field holds what was
// typed, with the cursor where the plain one has it, whatever item of the list the text begins.
TEST_F(ZoomDialogOnScreen, TheFieldHoldsWhatWasTypedAsAPlainField) {
    const auto make = [] {
        auto dialog = std::make_unique<VEXQ_SET_ZOOM_DLG>(10, 3200);
        auto* combo_box = dialog->findChild<QComboBox*>();
        combo_box->clearEditText();
        dialog->setFocusProxy(combo_box);
        auto plain = std::make_unique<QLineEdit>();
        plain->setValidator(
            new QRegularExpressionValidator(QRegularExpression(R"(^[0-9]\d{0,5}(\.\d{1})?%?$)"), plain.get()));
        return WIDGET_PAIR{std::move(dialog), std::move(plain)};
    };
    INPUT_ALPHABET alphabet;
    for (const char* keys :
         {"1", "2", "5", "0", "period", "percent", "BackSpace", "Delete", "Home", "End", "shift+Left", "Left"}) {
        alphabet.push_back({keys, press_keys({keys})});
    }
    const INPUT_TRIAL trial{.make = make, .alphabet = alphabet, .state = [](QWidget& widget) {
                                auto* combo_box = widget.findChild<QComboBox*>();
                                return state_of(combo_box != nullptr ? *combo_box->lineEdit() : widget);
                            }};
    const std::optional<DRIFT> kept = m_input.compare(trial, {"2", "0", "Home", "1", "End", "period", "5"});
    EXPECT_FALSE(kept.has_value()) << to_string(*kept);
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 7, 3, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);
}

// The same through the view's zoom action, as the tool bar's "Zoom..." runs it: the view takes the zoom as typed.
class ZoomActionOnScreen : public X_GUI_TEST, protected ZOOM_WINDOW {
protected:
    ZoomActionOnScreen() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}
};

TEST_F(ZoomActionOnScreen, TheViewTakesTheZoomAsTyped) {
    show_and_activate(*m_area);
    bool driven = false;
    const MODAL_DRIVER driver([&](QWidget& dialog) {
        if (std::exchange(driven, true)) {
            return;
        }
        auto* combo_box = dialog.findChild<QComboBox*>();
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        m_input.run(*combo_box, {press_keys({"ctrl+a"}), type_text("20")});
        m_input.run(*ok, {click_at(middle())});
    });
    m_area->get_set_zoom_action()->trigger();
    EXPECT_TRUE(driven);
    EXPECT_FLOAT_EQ(m_view->get_zoom(), 0.2f);
}

}  // namespace
}  // namespace brenvox_testing

namespace brenvox_testing {
namespace {

class WheelOnScreen : public X_GUI_TEST {
protected:
    WheelOnScreen() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}
};

// The wheel in every direction, and Ctrl with the horizontal wheel, beside a plain scroll area over a picture of the
// same size: what the area does not zoom with, the base scrolls, as in the plain area. Ctrl with the vertical wheel
// zooms, which the plain area does not, so it is tried apart.
TEST_F(WheelOnScreen, ScrollsWhatItDoesNotZoomAsAPlainScrollArea) {
    const auto make = [] {
        auto ours = std::make_unique<VEXQ_ZOOM_SCROLL_AREA>();
        auto* view = new TEST_VIEW;
        ours->setWidget(view);
        ours->setWidgetResizable(true);
        ours->set_view(view, true);
        view->set_logical_size({0, 0, 4000, 2000});
        auto plain = std::make_unique<QScrollArea>();
        auto* picture = new QWidget;
        picture->setFixedSize(4000, 2000);
        plain->setWidget(picture);
        for (QScrollArea* area : {static_cast<QScrollArea*>(ours.get()), plain.get()}) {
            area->setFrameShape(QFrame::NoFrame);
            area->resize(800, 600);
            // Shown for the ranges of the scroll bars. Hidden before the window manager has mapped it, a window may
            // be left unmanaged by it when it is shown again, and then never gets the pointer or the focus.
            area->show();
            if (!QTest::qWaitForWindowExposed(area)) {
                throw std::runtime_error("the scroll area was not shown");
            }
            area->hide();
            area->horizontalScrollBar()->setValue(1000);
            area->verticalScrollBar()->setValue(500);
        }
        return WIDGET_PAIR{std::move(ours), std::move(plain)};
    };
    const auto wheel = [](int button, std::vector<std::string> held = {}) {
        return INPUT_STEP{.kind = INPUT_STEP::KIND::CLICK, .keys = std::move(held), .point = middle(), .count = button};
    };
    INPUT_TRIAL trial{.make = make,
                      .alphabet = {{"up", wheel(4)},
                                   {"down", wheel(5)},
                                   {"left", wheel(6)},
                                   {"right", wheel(7)},
                                   {"ctrl+left", wheel(6, {"ctrl"})},
                                   {"ctrl+right", wheel(7, {"ctrl"})}},
                      .state = [](QWidget& widget) {
                          auto& area = static_cast<QScrollArea&>(widget);
                          auto* zoomed = qobject_cast<VEXQ_ZOOM_SCROLL_AREA*>(&area);
                          const float zoom = zoomed != nullptr ? zoomed->get_view()->get_zoom() : 1;
                          WIDGET_STATE state;
                          state.text = QString("%1,%2 at %3")
                                           .arg(area.horizontalScrollBar()->value())
                                           .arg(area.verticalScrollBar()->value())
                                           .arg(zoom);
                          return state;
                      }};
    for (const std::vector<std::string>& kept :
         {std::vector<std::string>{"right", "left", "left"}, {"ctrl+right", "ctrl+left"}, {"down", "up"}}) {
        const std::optional<DRIFT> drift = m_input.compare(trial, kept);
        EXPECT_FALSE(drift.has_value()) << to_string(*drift);
    }
    const std::optional<DRIFT> drift = m_input.find_drift(trial, 3, 3, 8);
    EXPECT_FALSE(drift.has_value()) << to_string(*drift);

    // Ctrl with the vertical wheel zooms in and out around the pointer.
    const WIDGET_PAIR pair = make();
    auto& ours = static_cast<VEXQ_ZOOM_SCROLL_AREA&>(*pair.ours);
    m_input.run(ours, {wheel(4, {"ctrl"})});
    EXPECT_FLOAT_EQ(ours.get_view()->get_zoom(), 1.25f);
    m_input.run(ours, {wheel(5, {"ctrl"}), wheel(5, {"ctrl"})});
    EXPECT_FLOAT_EQ(ours.get_view()->get_zoom(), 1 / 1.25f);
}

}  // namespace
}  // namespace brenvox_testing
