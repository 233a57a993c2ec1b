#include "trelk/nuk/mem/mem_stats.h"

#include <algorithm>

#include "trelk/nuk/mem/internal/mem_totals.h"

namespace {

std::uint64_t at_least_zero(std::int64_t total) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0));
}

MEM_BASE_STATS read_totals(std::atomic<std::int64_t> MEM_TOTAL::*figure) {
    return {at_least_zero(mem_total_bytes.*figure), at_least_zero(mem_total_blocks.*figure)};
}

}  // namespace

std::uint64_t mem_get_current_bytes() {
    return at_least_zero(mem_total_bytes.current);
}

MEM_BASE_STATS mem_get_global_current() {
    return read_totals(&MEM_TOTAL::current);
}

MEM_BASE_STATS mem_get_global_peak() {
    return read_totals(&MEM_TOTAL::peak);
}

MEM_BASE_STATS mem_get_local_peak() {
    return read_totals(&MEM_TOTAL::local_peak);
}

MEM_STATS mem_get_stats() {
    const MEM_BASE_STATS current = mem_get_global_current();
    const MEM_BASE_STATS peak = mem_get_global_peak();
    const MEM_BASE_STATS local_peak = mem_get_local_peak();
    return {current.bytes, current.blocks, peak.bytes, peak.blocks, local_peak.bytes, local_peak.blocks};
}

MEM_BASE_STATS mem_enter_local_region() {
    const MEM_BASE_STATS enclosing = mem_get_local_peak();
    mem_total_bytes.local_peak = mem_total_bytes.current.load();
    mem_total_blocks.local_peak = mem_total_blocks.current.load();
    return enclosing;
}

MEM_BASE_STATS mem_exit_local_region(const MEM_BASE_STATS& saved) {
    const MEM_BASE_STATS inner = mem_get_local_peak();
    mem_raise(mem_total_bytes.local_peak, static_cast<std::int64_t>(saved.bytes));
    mem_raise(mem_total_blocks.local_peak, static_cast<std::int64_t>(saved.blocks));
    return inner;
}
