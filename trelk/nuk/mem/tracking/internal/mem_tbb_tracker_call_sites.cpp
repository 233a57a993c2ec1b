#include "trelk/nuk/mem/tracking/internal/mem_tbb_tracker_call_sites.h"

#include <algorithm>

#include "trelk/nuk/mem/internal/mem_check.h"
#include "trelk/nuk/mem/tracking/internal/mem_symbolizer.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

// Fills in the frame at the address, or the first accepted function into which it was inlined. False when none is.
bool attribute(const MEM_TRACKING_SETTINGS& settings, const void* address, MEM_SYMBOL& symbol) {
    MEM_SYMBOLIZER* symbolizer = settings.symbolizer;
    MEM_CHECK(symbolizer);
    symbolizer->module_of(address, symbol);
    if (!settings.filter.accepts_module(symbol.module)) {
        return false;
    }
    std::vector<MEM_SYMBOL> inlined;
    symbolizer->describe(address, symbol, inlined);
    if (symbol.file[0] == '\0' && settings.accepts_unknown_files) {
        mem_set_symbol_text(symbol.file, "Unknown");
    }
    const auto is_accepted = [&](const MEM_SYMBOL& frame) { return settings.filter.accepts_source(frame); };
    if (is_accepted(symbol)) {
        return true;
    }
    const auto caller = std::ranges::find_if(inlined, is_accepted);
    if (caller == inlined.end()) {
        return false;
    }
    symbol = *caller;
    return true;
}

MEM_ADDRESS_TRACKER describe_outside_gate(const MEM_TRACKER& tracker, const void* address,
                                          std::shared_lock<MEM_GATE>& gate) {
    MEM_ADDRESS_TRACKER record;
    gate.unlock();
    record.skip = !attribute(tracker.settings, address, record);
    gate.lock();
    return record;
}

}  // namespace

MEM_ADDRESS_TRACKER* mem_find_call_site(MEM_TRACKER& tracker, std::span<const void* const> frames,
                                        std::shared_lock<MEM_GATE>& gate) {
    MEM_CALL_SITE_TABLE& table = tracker.call_sites;
    const THR_SCOPED_LOCK lock(table.lock);
    for (const void* address : frames) {
        const auto key = reinterpret_cast<std::uintptr_t>(address);
        auto found = table.records.find(key);
        if (found == table.records.end()) {
            MEM_ADDRESS_TRACKER record;
            {
                const THR_SCOPED_UNLOCK unlocked(table.lock);
                record = describe_outside_gate(tracker, address, gate);
            }
            found = table.records.try_emplace(key, record).first;
            if (record.skip) {
                tracker.has_unreported_skips = true;
            }
        }
        if (!found->second.skip) {
            return &found->second;
        }
    }
    return nullptr;
}
