#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_events.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_settings.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"

namespace {

std::unique_ptr<GEN_PB_IMPL> s_root_bin;
std::atomic<GEN_PB_IMPL*> s_current_bin = nullptr;

// Bins that were opened after the root had closed. No report shows them.
std::vector<std::unique_ptr<GEN_PB_IMPL>> s_stray_bins;

}  // namespace

GEN_PROFILE_BIN::~GEN_PROFILE_BIN() = default;

GEN_PB_IMPL::GEN_PB_IMPL(std::string group, std::string name) : m_group(std::move(group)), m_name(std::move(name)) {}

GEN_PB_IMPL::~GEN_PB_IMPL() {
    // Taking over each child's children leaves its own destructor nothing to descend into.
    while (!m_children.empty()) {
        const std::unique_ptr<GEN_PB_IMPL> child = std::move(m_children.back());
        m_children.pop_back();
        std::ranges::move(child->m_children, std::back_inserter(m_children));
        child->m_children.clear();
    }
}

GEN_PB_IMPL* GEN_PB_IMPL::get_root_bin() {
    return s_root_bin.get();
}

GEN_PB_IMPL* GEN_PB_IMPL::get_current_bin() {
    return s_current_bin.load(std::memory_order_acquire);
}

void GEN_PB_IMPL::set_current_bin(GEN_PB_IMPL* bin) {
    s_current_bin.store(bin, std::memory_order_release);
}

GEN_PB_IMPL& GEN_PB_IMPL::add_to_tree(std::unique_ptr<GEN_PB_IMPL> bin) {
    if (GEN_PB_IMPL* const current = get_current_bin()) {
        return current->adopt(std::move(bin));
    }
    if (s_root_bin) {
        return *s_stray_bins.emplace_back(std::move(bin));
    }
    s_root_bin = std::move(bin);
    return *s_root_bin;
}

void GEN_PB_IMPL::delete_tree() {
    s_root_bin.reset();
    s_stray_bins.clear();
}

GEN_PB_IMPL* GEN_PB_IMPL::find_child(std::string_view name) const {
    const auto found = m_children_by_name.find(name);
    return found == m_children_by_name.end() ? nullptr : found->second;
}

GEN_PB_IMPL& GEN_PB_IMPL::adopt(std::unique_ptr<GEN_PB_IMPL> child) {
    child->m_parent = this;
    if (!child->m_name.empty()) {
        m_children_by_name.emplace(child->m_name, child.get());
    }
    return *m_children.emplace_back(std::move(child));
}

std::unique_ptr<GEN_PB_IMPL> GEN_PB_IMPL::leave_parent() {
    GEN_PB_IMPL& parent = *m_parent;
    if (parent.find_child(m_name) == this) {
        parent.m_children_by_name.erase(m_name);
    }
    const auto place = std::ranges::find(parent.m_children, this, &std::unique_ptr<GEN_PB_IMPL>::get);
    std::unique_ptr<GEN_PB_IMPL> self = std::move(*place);
    parent.m_children.erase(place);
    m_parent = nullptr;
    return self;
}

void GEN_PB_IMPL::close() const {
    if (!GEN_PB::on_profiling_thread()) {
        return;
    }
    GEN_PB::flush_event_queue();  // a child's close may still be waiting
    const GEN_PB_IMPL* const current = get_current_bin();
    if (current == this) {
        GEN_PROFILE_BINS::close(GEN_PB::selects_bins_by_name() ? m_given_name.c_str() : nullptr);
        return;
    }
    const std::string current_path = current != nullptr ? current->path() : "NULL";
    GEN_PB_FAIL(gen_format_guard("GEN_PROFILE_BINS: Unable to close bin \"%s\".  Current open bin was \"%s\"", path(),
                                 current_path)
                    .c_str());
}

std::vector<const GEN_PB_IMPL*> GEN_PB_IMPL::chain_from(const GEN_PROFILE_BIN* relative_to) const {
    if (!GEN_PB::on_profiling_thread()) {
        return {};
    }
    const GEN_PROFILE_BIN* const top = relative_to != nullptr ? relative_to : get_root_bin();
    std::vector<const GEN_PB_IMPL*> chain = {this};
    while (chain.back() != top) {
        if (!GEN_PB_HOLDS(chain.back()->m_parent != nullptr, "m_parent")) {
            return {};
        }
        chain.push_back(chain.back()->m_parent);
    }
    std::ranges::reverse(chain);
    return chain;
}

std::string GEN_PB_IMPL::path(const char* separator, const GEN_PROFILE_BIN* relative_to) const {
    const std::vector<const GEN_PB_IMPL*> chain = chain_from(relative_to);
    std::string text;
    for (const GEN_PB_IMPL* bin : chain) {
        if (bin != chain.front() && !bin->m_name.empty()) {
            text += separator;
        }
        text += bin->m_name;
    }
    return text;
}

void GEN_PB_IMPL::get_name(std::string& out, const GEN_PROFILE_BIN* relative_to) const {
    out = path("/", relative_to);
}

void GEN_PB_IMPL::get_name(std::string& out, const char* separator, const GEN_PROFILE_BIN* relative_to) const {
    out = path(separator, relative_to);
}

void GEN_PB_IMPL::get_name_list(std::vector<std::string>& out, const GEN_PROFILE_BIN* relative_to) const {
    for (const GEN_PB_IMPL* bin : chain_from(relative_to)) {
        out.push_back(bin->m_name);
    }
}

std::vector<std::string_view> GEN_PB_IMPL::get_path_components() const {
    std::vector<std::string_view> names;
    for (const GEN_PB_IMPL* bin = this; bin != nullptr; bin = bin->m_parent) {
        names.push_back(bin->m_name);
    }
    std::ranges::reverse(names);
    return names;
}
