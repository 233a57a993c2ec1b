// The heat map: levels 0 to 100 run from blue through cyan, green and yellow to red.
#pragma once

#include <QColor>
#include <QLinearGradient>

#include "jiv/vexq/vexq_export.h"

inline constexpr int VEXQ_HEATMAP_TOP_LEVEL = 100;

// Invalid for a level above 100 or below -50.
VEXQ_EXPORT QColor vexq_get_heatmap_color(int level);

// Spans whatever it fills, from left to right.
VEXQ_EXPORT QLinearGradient vexq_get_heatmap_gradient();
