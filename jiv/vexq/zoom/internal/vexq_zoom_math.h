// Arithmetic on pixel coordinates, which at extreme zooms leave the range of int.
#pragma once

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>

// The value cut toward zero and held within the range of int; 0 for NaN.
inline int vexq_truncate(double value) {
    using LIMITS = std::numeric_limits<int>;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, LIMITS::min(), LIMITS::max()));
}

// QRect's own width() and height() overflow for a rectangle that spans more than half of all coordinates.
inline double vexq_width(const QRect& rect) {
    return 1.0 + rect.right() - rect.left();
}
inline double vexq_height(const QRect& rect) {
    return 1.0 + rect.bottom() - rect.top();
}
