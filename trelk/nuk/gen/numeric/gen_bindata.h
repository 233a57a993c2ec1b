#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "trelk/nuk/gen/gen_export.h"

// A histogram of equally wide bins over the closed interval [low, high].
// A bin includes its lower bound; the last one also includes `high`. Copies are independent. Not thread-safe.
class GEN_EXPORT GEN_BINDATA {
public:
    // It is an internal error unless low < high and there are 1 to 2^31 - 1 bins.
    GEN_BINDATA(double low, double high, size_t num_bins);
    GEN_BINDATA(const GEN_BINDATA&) = default;
    GEN_BINDATA& operator=(const GEN_BINDATA&) = default;
    ~GEN_BINDATA();

    // Count an item, or only tell its bin. An item outside the interval is an internal error.
    void add_item(double item);
    size_t bin(double item) const;

    // A bin that does not exist is an internal error.
    size_t item_count(size_t bin) const;

    double lowbound(size_t bin) const { return m_low + m_bin_width * static_cast<double>(bin); }
    double highbound(size_t bin) const { return lowbound(bin + 1); }

    size_t num_bins() const { return m_num_bins; }
    size_t size() const { return m_num_items; }

private:
    std::vector<uint32_t> m_bins;
    size_t m_num_bins;
    size_t m_num_items = 0;
    double m_low;
    double m_high;
    double m_bin_width;
};
