#include "jiv/vexq/input/vexq_heatmap.h"

namespace {

constexpr float DEGREES_PER_LEVEL = 2.4F;
constexpr float FULL_CIRCLE = 360.0F;
constexpr int LOWEST_LEVEL = -50;  // where the hue has come full circle
constexpr int LEVELS_PER_STOP = 25;

}  // namespace

QColor vexq_get_heatmap_color(int level) {
    if (level < LOWEST_LEVEL || level > VEXQ_HEATMAP_TOP_LEVEL) {
        return {};
    }
    const float degrees = static_cast<float>(VEXQ_HEATMAP_TOP_LEVEL - level) * DEGREES_PER_LEVEL;
    return QColor::fromHsvF(degrees / FULL_CIRCLE, 1.0, 1.0);
}

QLinearGradient vexq_get_heatmap_gradient() {
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    for (int level = 0; level <= VEXQ_HEATMAP_TOP_LEVEL; level += LEVELS_PER_STOP) {
        gradient.setColorAt(static_cast<double>(level) / VEXQ_HEATMAP_TOP_LEVEL, vexq_get_heatmap_color(level));
    }
    return gradient;
}
