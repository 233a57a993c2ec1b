// The arithmetic of a bin: its intervals, and the figures that are left once the profiler's own cost is removed.

#include <algorithm>
#include <cmath>

#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"

namespace {

constexpr double NO_METRIC = -1.0;

// Ratios are not validated, so the product may be anything; an absurd one must not overflow the sums above it.
int64_t estimate_correction(int64_t cpu, double factor) {
    constexpr double LIMIT = 1e17;  // three years in nanoseconds
    const double product = static_cast<double>(cpu) * factor;
    return std::isnan(product) ? 0 : static_cast<int64_t>(std::clamp(product, -LIMIT, LIMIT));
}

}  // namespace

void GEN_PB_IMPL::begin_interval(const GEN_PB_MEASURES& now, unsigned flags) {
    m_start = now;
    ++m_count;
    m_open_count = 1;
    m_flags = flags;
    m_figures_done = false;
}

void GEN_PB_IMPL::end_interval(const GEN_PB_MEASURES& now) {
    m_last = now.since(m_start);
    m_total += m_last;
    m_figures_done = false;
}

bool GEN_PB_IMPL::compute_figures() const {
    if (!GEN_PB_HOLDS(m_open_count == 0, "m_open_count == 0")) {
        return false;
    }
    if (m_figures_done) {
        return true;
    }
    // Every bin is listed after its parent, so going backwards computes the children first.
    std::vector<const GEN_PB_IMPL*> stale = {this};
    for (size_t next = 0; next < stale.size(); ++next) {
        for (const auto& child : stale[next]->m_children) {
            if (!child->m_figures_done) {
                stale.push_back(child.get());
            }
        }
    }
    std::for_each(stale.rbegin(), stale.rend(), [](const GEN_PB_IMPL* bin) { bin->compute_figures_from_children(); });
    return true;
}

void GEN_PB_IMPL::compute_figures_from_children() const {
    GEN_PB_MEASURES unseen_by_child = GEN_PB::s_bin_overhead;
    unseen_by_child -= GEN_PB::s_measure_overhead;

    m_overhead = m_own_overhead;
    m_overhead += GEN_PB::s_measure_overhead.times(m_count);
    GEN_PB_MEASURES in_children;
    for (const auto& child : m_children) {
        m_overhead += unseen_by_child.times(child->m_count);
        m_overhead += child->m_overhead;
        in_children += child->m_inclusive;
    }

    m_inclusive = m_total;
    m_inclusive -= m_overhead;
    // A bin without a ratio of its own passes on the corrections of its children.
    m_inclusive.wc_est.value += m_cpu_to_wc_factor != 0 ? estimate_correction(m_inclusive.cpu.value, m_cpu_to_wc_factor)
                                                        : in_children.wc_est.value - in_children.cpu.value;
    m_inclusive.clamp_times_at_zero();

    m_exclusive = m_inclusive.times();
    m_exclusive -= in_children;
    m_exclusive.clamp_times_at_zero();
    m_figures_done = true;
}

GEN_PB_MEASURES GEN_PB_IMPL::current_measures(bool total) const {
    if (m_open_count == 0) {
        return total ? m_total : m_last;
    }
    GEN_PB_MEASURES running = GEN_PB::take_measures();
    running -= m_start;
    if (total) {
        running += m_total;
    }
    return running;
}

double GEN_PB_IMPL::get_metric(unsigned metric, bool total) const {
    using namespace GEN_PB;
    if (!on_profiling_thread()) {
        return NO_METRIC;
    }
    switch (metric) {
        case GEN_PB_METRIC_WC:
            return ticks_to_seconds(current_measures(total).wc.value);
        case GEN_PB_METRIC_CPU:
            return nanoseconds_to_seconds(current_measures(total).cpu.value);
        case GEN_PB_METRIC_CPU_FAILURES:
            return current_measures(total).cpu.failures;
        case GEN_PB_METRIC_WC_FAILURES:
            return current_measures(total).wc.failures;
        case GEN_PB_METRIC_START_MEM:
            return compute_figures() ? bytes_to_mib(m_inclusive.start_mem.value) : NO_METRIC;
        case GEN_PB_METRIC_END_MEM:
            return compute_figures() ? bytes_to_mib(m_inclusive.end_mem.value) : NO_METRIC;
        case GEN_PB_METRIC_PEAK_MEM:
            return compute_figures() ? bytes_to_mib(m_inclusive.peak_mem.value) : NO_METRIC;
        case GEN_PB_METRIC_WC_EST:
            return compute_figures() ? nanoseconds_to_seconds(m_inclusive.wc_est.value) : NO_METRIC;
        default:
            GEN_PB_FAIL("unknown metric");
            return NO_METRIC;
    }
}
