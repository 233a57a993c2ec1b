#include "jiv/vexq/input/vexq_color_slider.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "jiv/vexq/input/vexq_heatmap.h"

namespace {

constexpr int HANDLE_WIDTH = 5;
constexpr int BAR_INSET = 3;
constexpr QColor HANDLE_SHADOW(130, 130, 130);
constexpr QColor HANDLE_LIGHT(236, 233, 216);

int saturated(double value) {
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, -INT_MAX, INT_MAX));
}

}  // namespace

VEXQ_COLOR_SLIDER::VEXQ_COLOR_SLIDER(QWidget* parent, QColor color) : QSlider(Qt::Horizontal, parent), m_color(color) {
    connect(this, &QAbstractSlider::actionTriggered, this, &VEXQ_COLOR_SLIDER::on_slider_changed);
}

void VEXQ_COLOR_SLIDER::set_step_size(double single_step, double page_step) {
    setSingleStep(saturated(std::round(single_step)));
    setPageStep(saturated(std::round(page_step)));
    m_step = single_step;
}

void VEXQ_COLOR_SLIDER::update_slider() {
    update();
}

void VEXQ_COLOR_SLIDER::on_slider_changed() {
    if (m_quantize && m_step > 0) {
        const double top = VEXQ_HEATMAP_TOP_LEVEL;
        const double steps = std::round((top - sliderPosition()) / m_step);
        setSliderPosition(saturated(top - std::trunc(steps * m_step)));
    }
}

void VEXQ_COLOR_SLIDER::paintEvent(QPaintEvent* /*event*/) {
    const int wanted = saturated(static_cast<double>(sliderPosition()) * width() / VEXQ_HEATMAP_TOP_LEVEL);
    const int x = std::min(wanted, width() - HANDLE_WIDTH);
    const QRect bar(0, BAR_INSET, width(), height() - 2 * BAR_INSET);

    QLinearGradient handle(x, height(), x + HANDLE_WIDTH, 0);
    handle.setColorAt(0, HANDLE_SHADOW);
    handle.setColorAt(1, HANDLE_LIGHT);

    QPainter painter(this);
    painter.fillRect(bar, vexq_get_heatmap_gradient());
    painter.fillRect(x, 0, HANDLE_WIDTH, height(), handle);
    painter.fillRect(bar.translated(x + HANDLE_WIDTH, 0), m_color);
}
