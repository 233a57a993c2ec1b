#pragma once

#include <array>
#include <type_traits>

namespace KTL {

struct DEFAULT_COORDINATE_SPACE {};

// A box between two corners that both belong to it. SPACE only keeps the boxes of different grids apart.
template <int DIMENSIONS, class COORDINATE, class SPACE = DEFAULT_COORDINATE_SPACE>
struct BBOX {
    using POINT = std::array<COORDINATE, DIMENSIONS>;
    enum AXIS { X, Y };

    // An empty box.
    BBOX() { low.fill(1); }
    BBOX(const POINT& low_corner, const POINT& high_corner) : low(low_corner), high(high_corner) {}

    // Sizes wrap around, so that every box can be told by its low corner and its sizes.
    COORDINATE size(int axis) const { return COORDINATE(UNSIGNED(high[axis]) - UNSIGNED(low[axis]) + 1); }
    void resize(int axis, COORDINATE size) { high[axis] = COORDINATE(UNSIGNED(low[axis]) + UNSIGNED(size) - 1); }

    bool operator==(const BBOX&) const = default;

    POINT low{};
    POINT high{};

private:
    using UNSIGNED = std::make_unsigned_t<COORDINATE>;
};

}  // namespace KTL
