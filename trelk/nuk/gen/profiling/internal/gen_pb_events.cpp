#include "trelk/nuk/gen/profiling/internal/gen_pb_events.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_flame_chart.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_announcements.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_ratios.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/gen/profiling/internal/gen_profile_bins_mem.h"
#include "trelk/nuk/mem/mem_string.h"

namespace GEN_PB {
namespace {

constexpr int TRACE_INDENT = 3;

// "::" separates the names of a path, so it may not occur inside one.
std::string rewrite_scope_separators(std::string name) {
    for (size_t place = name.find("::"); place != std::string::npos; place = name.find("::", place + 2)) {
        name.replace(place, 2, "->");
    }
    return name;
}

std::string stored_text(const char* text) {
    return text != nullptr ? GEN::OBFUSCATOR::obfuscate(OBFUSCATION_MAP_NAME, text) : std::string();
}

std::string stored_name(const char* name) {
    return GEN::OBFUSCATOR::obfuscate(OBFUSCATION_MAP_NAME, rewrite_scope_separators(name));
}

uint64_t time_stamp(const GEN_PB_EVENT& event) {
    return static_cast<uint64_t>(ticks_to_microseconds(event.measures.wc.value));
}

void number_step(GEN_PB_IMPL& bin) {
    for (GEN_PB_IMPL* ancestor = bin.m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (!ancestor->m_user_tag.empty()) {
            bin.m_step_number = ancestor->m_step_number + "." + std::to_string(++ancestor->m_step_child_count);
            return;
        }
    }
    bin.m_step_number = std::to_string(++GEN_PB_IMPL::get_root_bin()->m_step_child_count);
}

GEN_PB_IMPL& create_bin(const GEN_PB_EVENT& event, const std::string& name) {
    GEN_PB_IMPL& bin = GEN_PB_IMPL::add_to_tree(std::make_unique<GEN_PB_IMPL>(stored_text(event.group), name));
    bin.m_given_name = event.name;
    bin.m_tag = stored_text(event.tag);
    bin.m_user_tag = stored_text(event.user_tag);
    bin.m_total.start_mem.value = GEN_PB_IMPL::MEMORY_NOT_SET;
    bin.m_total.peak_mem.value = GEN_PB_IMPL::MEMORY_NOT_SET;
    lookup_cpu_wc_ratio(bin);
    if (!bin.m_user_tag.empty()) {
        number_step(bin);
    }
    return bin;
}

void open_bin(GEN_PB_IMPL& bin, const GEN_PB_EVENT& event) {
    bin.begin_interval(event.measures, event.flags);
    if (s_flame_chart && !s_flame_chart->add_begin_event(bin.m_group, bin.m_name, time_stamp(event), false)) {
        debug("flame_chart_creator open failed");
    }
    begin_memory_accounting(bin, event.name);
    GEN_PB_IMPL::set_current_bin(&bin);
    if ((bin.m_flags & GEN_PB_FLAG_ANNOUNCE) != 0) {
        announce_open(bin);
    }
}

void close_bin(GEN_PB_IMPL& bin, const GEN_PB_EVENT& event) {
    bin.end_interval(event.measures);
    if (s_flame_chart && !s_flame_chart->add_end_event(bin.m_group, bin.m_name, time_stamp(event), false)) {
        debug("flame_chart_creator close failed");
    }
    const INTERVAL_MEMORY memory = end_memory_accounting(bin, event.name);
    GEN_PB_IMPL::set_current_bin(bin.m_parent);
    if ((bin.m_flags & GEN_PB_FLAG_ANNOUNCE) != 0) {
        announce_close(bin, memory);
    }
}

bool may_close(const GEN_PB_IMPL& bin, const char* given_name) {
    if (given_name == nullptr || bin.m_given_name == given_name) {
        return true;
    }
    const std::string name = stored_name(given_name);
    if (name == bin.m_name) {
        return true;
    }
    debug("Error: trying to close %s but open bin is %s", name, bin.path());
    GEN_PB_FAIL("Can't close bin");
    return false;
}

}  // namespace

std::unique_ptr<flame_chart_creator> s_flame_chart;

void process_open_event(const GEN_PB_EVENT& event) {
    if (!GEN_PB_HOLDS(event.type == GEN_PB_EVENT_OPEN, "event.type == GEN_PB_EVENT_OPEN")) {
        return;
    }
    const std::string name = stored_name(event.name);
    GEN_PB_IMPL* const current = GEN_PB_IMPL::get_current_bin();
    if (current != nullptr && !name.empty() && current->m_name == name) {
        ++current->m_open_count;  // recursion continues the running interval
        return;
    }
    GEN_PB_IMPL* const known = current != nullptr ? current->find_child(name) : nullptr;
    if (known != nullptr && known->m_open_count != 0) {
        debug("Error: bin already open: %s", known->path());
        GEN_PB_FAIL("Can't reopen bin");
        return;
    }
    open_bin(known != nullptr ? *known : create_bin(event, name), event);
}

void process_close_event(const GEN_PB_EVENT& event) {
    GEN_PB_IMPL* const bin = GEN_PB_IMPL::get_current_bin();
    if (!GEN_PB_HOLDS(bin != nullptr, "bin != 0LL") || !GEN_PB_HOLDS(bin->m_open_count != 0, "bin->m_open_count") ||
        !may_close(*bin, event.name)) {
        return;
    }
    if (s_debug_bins) {
        trace("on_close: open bin is '%s', asked to close '%s' with flags %x", bin->m_name.c_str(),
              event.name != nullptr ? event.name : "NULL", bin->m_flags);
    }
    if (--bin->m_open_count == 0) {
        close_bin(*bin, event);
    }
}

void trace(const char* format, ...) {
    std::string line;
    va_list arguments;
    va_start(arguments, format);
    stl_vsprintf(&line, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%*s%s\n", TRACE_INDENT * std::max(s_trace_depth, 0), "", line.c_str());
}

}  // namespace GEN_PB
