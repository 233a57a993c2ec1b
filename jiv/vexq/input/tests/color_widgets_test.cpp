#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>

#include "jiv/vexq/input/vexq_color_picker_popup.h"
#include "jiv/vexq/input/vexq_color_selector_button.h"
#include "jiv/vexq/input/vexq_color_slider.h"
#include "jiv/vexq/input/vexq_heatmap.h"
#include "jiv/vexq/tests/gui_test.h"

using namespace brenvox_testing;

namespace {

using ColorWidgets = GUI_TEST;

// One character for each swatch: 'x' where it is drawn with the outer frame of the selection.
std::string marks(const VEXQ_COLOR_PICKER_POPUP& popup) {
    std::string text;
    for (QFrame* swatch : popup.findChildren<QFrame*>()) {
        text += swatch->grab().toImage().pixelColor(0, 0) == Qt::black ? 'x' : '.';
    }
    return text;
}

TEST_F(ColorWidgets, TheButtonChangesOnlyThroughAValidColour) {
    VEXQ_COLOR_SELECTOR_BUTTON button;
    QSignalSpy changed(&button, &VEXQ_COLOR_SELECTOR_BUTTON::color_changed);
    button.set_color(QColor());
    for (const int result : {QDialog::Rejected, QDialog::Accepted}) {
        MODAL_DRIVER driver([&](QWidget& window) {
            auto& dialog = dynamic_cast<QColorDialog&>(window);
            EXPECT_EQ(dialog.currentColor().name(), "#ffff00");
            dialog.setCurrentColor(Qt::blue);
            static_cast<QDialog&>(dialog).done(result);
        });
        button.click();
        EXPECT_EQ(changed.count(), result);
    }
    EXPECT_EQ(button.get_color(), Qt::blue);
    button.resize(100, 30);
    EXPECT_EQ(button.grab().toImage().pixelColor(20, 15), Qt::blue);
}

TEST_F(ColorWidgets, StandardColoursFillASquareGridWithoutDuplicates) {
    const struct { int count, swatches, columns, rows; } cases[] = {{-5, 36, 6, 6}, {10, 10, 4, 3}, {5, 5, 3, 2}};
    for (const auto& each : cases) {
        VEXQ_COLOR_PICKER_POPUP popup;
        popup.set_standard_colors(0);
        popup.set_standard_colors(each.count);
        popup.set_standard_colors(each.count);
        popup.set_item_height(10);
        popup.show();
        EXPECT_EQ(popup.findChildren<QFrame*>().size(), each.swatches);
        EXPECT_EQ(popup.size(), QSize(13 * each.columns, 10 * each.rows));
        EXPECT_NE(popup.find(Qt::red), nullptr);
        EXPECT_NE(popup.find(QColor::fromHsvF(0, 0.5, 1).toRgb()), nullptr);
    }
}

TEST_F(ColorWidgets, OneSwatchIsMarkedAtATime) {
    VEXQ_COLOR_PICKER_POPUP popup(3);
    popup.insert_color(Qt::red, "Red");
    popup.insert_color(Qt::red, "Again");
    popup.insert_color(Qt::green, "Green");
    popup.show();
    const QList<QFrame*> swatches = popup.findChildren<QFrame*>();
    EXPECT_EQ(swatches[0]->toolTip(), "Red");
    QSignalSpy selected(&popup, &VEXQ_COLOR_PICKER_POPUP::selected);
    QSignalSpy cancelled(&popup, &VEXQ_COLOR_PICKER_POPUP::cancelled);

    popup.set_selected(Qt::red);
    popup.set_selected(Qt::blue);
    EXPECT_EQ(marks(popup), "x.");
    for (int clicks = 1; clicks <= 2; ++clicks) {
        QTest::mouseClick(swatches[1], Qt::LeftButton);
        EXPECT_EQ(marks(popup), ".x");
        EXPECT_EQ(selected.count(), clicks);
    }
    EXPECT_EQ(popup.last_selected_color(), Qt::green);

    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(ColorWidgets, TheHeatMapRunsFromBlueToRed) {
    QStringList stops;
    for (const auto& [position, color] : vexq_get_heatmap_gradient().stops()) {
        stops.append(QString::number(position) + color.name());
    }
    EXPECT_EQ(stops.join(' '), "0#0000ff 0.25#00ffff 0.5#00ff00 0.75#ffff00 1#ff0000");
    for (const int level : {-51, -50, 101, 250, INT_MIN}) {
        EXPECT_EQ(vexq_get_heatmap_color(level).isValid(), level == -50) << level;
    }
}

TEST_F(ColorWidgets, TheSliderCountsItsStepsFromTheTop) {
    const struct {
        double step;
        int position, expected;
    } cases[] = {{10, 47, 50}, {10, 44, 40}, {10, 45, 40}, {12.5, 86, 88}, {30, 5, 10}, {0, 47, 47}, {-3, 47, 47}};
    for (const auto& each : cases) {
        VEXQ_COLOR_SLIDER slider;
        slider.setRange(0, 100);
        slider.enable_quantize_steps(true);
        slider.set_step_size(each.step, 20);
        slider.setSliderPosition(each.position);
        EXPECT_EQ(slider.value(), each.expected) << each.step << ' ' << each.position;
    }
}

TEST_F(ColorWidgets, TheSliderCoversTheMapBeyondItsHandle) {
    VEXQ_COLOR_SLIDER slider(nullptr, Qt::black);
    slider.setRange(0, 100);
    slider.resize(200, 20);
    slider.setValue(50);
    const QImage half = slider.grab().toImage();
    EXPECT_EQ(half.pixelColor(99, 10).green(), 255);
    EXPECT_NE(half.pixelColor(104, 10), Qt::black);
    EXPECT_EQ(half.pixelColor(105, 10), Qt::black);

    slider.setValue(100);
    const QImage full = slider.grab().toImage();
    EXPECT_EQ(full.pixelColor(194, 10).blue(), 0);
    EXPECT_GE(full.pixelColor(195, 10).blue(), 130) << "the handle stays inside";
}

}  // namespace
