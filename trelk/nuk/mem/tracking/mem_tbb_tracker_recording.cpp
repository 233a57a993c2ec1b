// The path from the allocator's hooks, and from reported mappings, into the tracker's tables.

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <shared_mutex>

#include "trelk/nuk/err/err_symbols.h"
#include "trelk/nuk/err/err_unwinder.h"
#include "trelk/nuk/mem/internal/mem_allocator.h"
#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/internal/mem_lifecycle.h"
#include "trelk/nuk/mem/internal/mem_thread_state.h"
#include "trelk/nuk/mem/internal/mem_totals.h"
#include "trelk/nuk/mem/tracking/internal/mem_block_maps.h"
#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_call_sites.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

constexpr int NEAR_FRAMES = 11;
constexpr int FAR_FRAMES = 50;
constexpr int ALLOCATOR_FRAMES = 2;  // between a hook and the code that called the allocator
constexpr std::int64_t LARGEST_MISMATCHED_BLOCK = 8128;
constexpr std::uint64_t TICKS_PER_DEBUG_LINE = 8;

std::atomic<std::uint32_t> g_thread_count;

std::uint32_t this_thread_id() {
    if (mem_this_thread.id == 0) {
        mem_this_thread.id = ++g_thread_count;
    }
    return mem_this_thread.id;
}

// One allocation or free on its way into the tables. The mask is read once, at the start.
class EVENT {
public:
    EVENT(const void* block, std::size_t usable) : m_block(block), m_usable(static_cast<std::int64_t>(usable)) {}

    // Never inlined: the ignore depth counts on this frame. `missing_frames` is by how many the stack falls short of
    // the one that the allocator's hook has.
    __attribute__((noinline)) void record_allocation(std::size_t requested, int missing_frames) {
        count_event();
        if (has(MEM_STACK_BITS)) {
            std::shared_lock gate(m_tracker.gate, std::defer_lock);
            MEM_ADDRESS_TRACKER* site =
                find_call_site(std::max(m_tracker.settings.ignore_depth - missing_frames, 0), gate);
            charge_call_site(site, static_cast<std::int64_t>(requested));
        }
        if (has(MEM_TRACKING_BIN_TAGS)) {
            charge_bin();
        }
        if (has(MEM_GLOBAL_TOTAL_BITS)) {
            mem_total_bytes.add(m_usable);
            mem_total_blocks.add(1);
        }
        finish(m_usable);
    }

    void record_free() {
        const bool at_peak = has(MEM_PROCESS_TOTAL_BITS) && m_tracker.peaks.record_if_peak();
        count_event();
        m_is_tick |= at_peak;
        if (has(MEM_STACK_BITS)) {
            release_call_site();
        }
        if (has(MEM_GLOBAL_TOTAL_BITS)) {
            mem_total_bytes.subtract(m_usable);
            mem_total_blocks.subtract(1);
        }
        if (has(MEM_TRACKING_BIN_TAGS)) {
            release_bin(at_peak);
        }
        finish(-m_usable);
    }

private:
    bool has(MEM_TRACKING_GRANULARITY any_of) const { return (m_mask & any_of) != 0; }

    void count_event() { m_is_tick = m_tracker.event_count++ % m_tracker.settings.sampling_period == 0; }

    // Ends inside the gate. Stacks are captured outside it, since the unwinder may wait for the loader, which frees.
    __attribute__((always_inline)) MEM_ADDRESS_TRACKER* find_call_site(int skip, std::shared_lock<MEM_GATE>& gate) {
        const void* frames[FAR_FRAMES];
        // The symbol service cannot be asked about its own allocations.
        const bool can_symbolize = !err_is_looking_up_symbols();
        for (const int capacity : {NEAR_FRAMES, FAR_FRAMES}) {
            const int count =
                can_symbolize ? m_tracker.settings.unwinder->get_stack_trace(frames, capacity, skip, nullptr) : 0;
            gate.lock();
            MEM_ADDRESS_TRACKER* site = mem_find_call_site(m_tracker, {frames, frames + std::max(count, 0)}, gate);
            if (site != nullptr || count < capacity || capacity == FAR_FRAMES) {
                return site;
            }
            gate.unlock();
            skip += capacity;
        }
        return nullptr;
    }

    // Applies a change to a call site (the catch-all record for null) and to its module, as far as the mask wants them.
    template <typename CHANGE>
    MEM_ADDRESS_TRACKER& update(MEM_ADDRESS_TRACKER* known_site, bool mismatched, CHANGE change) {
        MEM_ADDRESS_TRACKER* site = known_site;
        MEMORY_TRACKER_BASE* module = nullptr;
        {
            const THR_SCOPED_LOCK site_lock(m_tracker.call_sites.lock);
            if (site == nullptr) {
                site = &m_tracker.call_sites.catch_all();
            }
            if (has(MEM_SITE_COUNTER_BITS)) {
                change(*site);
                site->cumulative_mismatched_bytes += mismatched ? m_usable : 0;
            }
            module = site->module_tracker;
        }
        if (has(MEM_TRACKING_PER_LIBRARY)) {
            MEMORY_TRACKER_BASE& counters = module != nullptr ? *module : link_module(*site);
            const THR_SCOPED_LOCK module_lock(m_tracker.modules.lock);
            change(counters);
        }
        return *site;
    }

    MEMORY_TRACKER_BASE& link_module(MEM_ADDRESS_TRACKER& site) {
        MEMORY_TRACKER_BASE& module = m_tracker.modules.record_of(site.module);
        const THR_SCOPED_LOCK lock(m_tracker.call_sites.lock);
        site.module_tracker = &module;
        return module;
    }

    void charge_call_site(MEM_ADDRESS_TRACKER* known_site, std::int64_t requested) {
        MEM_ADDRESS_TRACKER& site = update(known_site, false, [&](MEMORY_TRACKER_BASE& counters) {
            mem_count_allocation(counters, requested, m_usable);
        });
        mem_remember_origin(m_block, {&site, has(MEM_TRACKING_PER_FILELINE) ? this_thread_id() : 0});
        sample_modules();
    }

    void release_call_site() {
        const std::shared_lock gate(m_tracker.gate);
        const auto origin = mem_take_origin(m_block);
        MEM_CHECK_TEXT(!origin || origin->call_site != nullptr, "address_tracker_ptr != nullptr");
        const bool mismatched = origin && has(MEM_TRACKING_PER_FILELINE) && m_usable <= LARGEST_MISMATCHED_BLOCK &&
                                origin->thread_id != this_thread_id();
        update(origin ? origin->call_site : nullptr, mismatched,
               [&](MEMORY_TRACKER_BASE& counters) { mem_count_free(counters, m_usable); });
        sample_modules();
    }

    void sample_modules() {
        if (m_is_tick && has(MEM_TRACKING_PER_LIBRARY)) {
            m_tracker.add_module_point();
        }
    }

    void charge_bin() {
        const MEM_BLOCK_BIN bin{m_tracker.bins.current_id(), m_tracker.tags.current_id()};
        mem_remember_bin(m_block, bin);
        m_tracker.bin_counters.add(bin.bin_id, m_usable);
        m_tracker.tag_counters.add(bin.tag_id, m_usable);
        if (m_is_tick) {
            m_tracker.add_bin_point();
        }
    }

    void release_bin(bool at_peak) {
        if (at_peak) {
            m_tracker.bin_counters.record_peak();
            m_tracker.tag_counters.record_peak();
        }
        if (m_is_tick) {
            m_tracker.add_bin_point();
        }
        const MEM_BLOCK_BIN bin = mem_take_bin(m_block).value_or(MEM_BLOCK_BIN{});
        m_tracker.bin_counters.subtract(bin.bin_id, m_usable);
        m_tracker.tag_counters.subtract(bin.tag_id, m_usable);
    }

    void finish(std::int64_t change) {
        if (m_is_tick && has(MEM_LABEL_BITS)) {
            m_tracker.process_timeline.add_point();
        }
        if (m_is_tick && has(MEM_TRACKING_AUXILIARY_TIMELINE)) {
            m_tracker.add_auxiliary_point();
        }
        if (has(MEM_PROCESS_TOTAL_BITS)) {
            const std::int64_t total = m_tracker.process_total += change;
            if (m_is_tick) {
                report_progress(m_tracker.timeline_index++, total);
            }
        }
    }

    static void report_progress(std::uint64_t index, std::int64_t total) {
        if (index % TICKS_PER_DEBUG_LINE == 0 && (mem_debug_flag || mem_no_message_debug_flag)) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "Memory tracking: at timeline index %" PRIu64 " with total memory %" PRId64, index, total);
            mem_print_debug_line(text);
        }
    }

    MEM_TRACKER& m_tracker = mem_tracker();
    const std::uint32_t m_mask = m_tracker.mask;
    const void* m_block;
    std::int64_t m_usable;
    bool m_is_tick = false;
};

// Whoever allocates must notice nothing of the recording.
template <typename RECORD>
__attribute__((always_inline)) inline void run_in_hook(RECORD record) noexcept {
    const int saved_errno = errno;
    const MEM_SCOPED_FLAG in_hook(mem_this_thread.in_hook, true);
    try {
        record();
    } catch (...) {
        // There was no memory for the bookkeeping; the event goes unrecorded.
    }
    errno = saved_errno;
}

// Inlined, because every frame on the way to the unwinder has to be walked.
__attribute__((always_inline)) inline void note_allocation(const void* block, std::size_t requested, std::size_t usable,
                                                           int missing_frames) {
    if (!mem_this_thread.is_untracked()) {
        run_in_hook([&] { EVENT(block, usable).record_allocation(requested, missing_frames); });
        return;
    }
    auto& untracked = mem_tracker().untracked;
    ++untracked.new_count;
    untracked.new_requested_bytes += static_cast<std::int64_t>(requested);
    untracked.net_requested_bytes += static_cast<std::int64_t>(requested);
    untracked.new_usable_bytes += static_cast<std::int64_t>(usable);
    untracked.net_usable_bytes += static_cast<std::int64_t>(usable);
}

void note_free(const void* block, std::size_t usable) {
    if (!mem_this_thread.is_untracked()) {
        run_in_hook([&] { EVENT(block, usable).record_free(); });
        return;
    }
    auto& untracked = mem_tracker().untracked;
    ++untracked.delete_count;
    untracked.net_requested_bytes -= static_cast<std::int64_t>(usable);
    untracked.net_usable_bytes -= static_cast<std::int64_t>(usable);
}

bool mappings_are_tracked() {
    if (!mem_tbb_tracker_is_inited()) {
        mem_tbb_tracker_init(mem_get_tracking_granularity_from_env());
    }
    return mem_tracker().mask != 0;
}

}  // namespace

void mem_on_new(const void* block, std::size_t requested) noexcept {
    if (mem_allocator.owns(block)) {
        note_allocation(block, requested, mem_allocator.usable_size(block), 0);
    }
}

void mem_on_delete(const void* block) noexcept {
    if (mem_allocator.owns(block)) {
        note_free(block, mem_allocator.usable_size(block));
    }
}

void mem_notify_memory_mapping_added(const void* address, std::size_t size) {
    if (mappings_are_tracked()) {
        note_allocation(address, size, size, ALLOCATOR_FRAMES);
    }
}

void mem_notify_memory_mapping_removed(const void* address, std::size_t size) {
    if (mappings_are_tracked()) {
        note_free(address, size);
    }
}
