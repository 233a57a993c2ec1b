#include "trelk/nuk/gen/numeric/gen_bindata.h"

#include <cmath>

#include "trelk/nuk/gen/internal/gen_check.h"

GEN_BINDATA::GEN_BINDATA(double low, double high, size_t num_bins)
    : m_num_bins(num_bins), m_low(low), m_high(high), m_bin_width((high - low) / static_cast<double>(num_bins)) {
    GEN_CHECK(m_high > m_low);
    GEN_CHECK(m_num_bins > 0 && m_num_bins <= INT32_MAX);
    m_bins.resize(m_num_bins);
}

GEN_BINDATA::~GEN_BINDATA() {
    size_t total = 0;
    for (size_t i = 0; i < m_num_bins; ++i) {
        total += m_bins[i];
        GEN_CHECK_TEXT(!std::isnan(highbound(i)), "lowbound(i+1) == highbound(i)");
    }
    GEN_CHECK(total == m_num_items);
}

void GEN_BINDATA::add_item(double item) {
    ++m_bins[bin(item)];
    ++m_num_items;
}

size_t GEN_BINDATA::bin(double item) const {
    GEN_CHECK(item >= m_low && item <= m_high);
    const double position = (item - m_low) / m_bin_width;
    return position < static_cast<double>(m_num_bins) ? static_cast<size_t>(position) : m_num_bins - 1;
}

size_t GEN_BINDATA::item_count(size_t bin) const {
    GEN_CHECK_TEXT(bin < m_num_bins, "0 <= bin && bin < m_num_bins");
    return m_bins[bin];
}
