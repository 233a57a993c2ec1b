#include "trelk/nuk/cfg_ini/cfg_ini_usage.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

constexpr int DEFAULT_REPORT_LENGTH = 10;

// The caller holds the lock.
template <typename VISITOR>
void for_each_entry(VISITOR visit) {
    if (const CFG_INI_STORE* store = cfg_store_get()) {
        for (const auto& [name, entry] : *store) {
            visit(name, entry);
        }
    }
}

bool is_module_debug_switch(const std::string& name) {
    const auto has_suffix = [&](std::string_view suffix) {
        return name.size() > suffix.size() && gen_stricmp(&name[name.size() - suffix.size()], suffix.data()) == 0;
    };
    return has_suffix("_debug_msg") || has_suffix("_debug_msg_level");
}

void collect_values(std::map<std::string, std::string>* out, bool (*is_wanted)(const CFG_INI_ENTRY&)) {
    if (out == nullptr) {
        return;
    }
    const CFG_INI_LOCK lock;
    for_each_entry([&](const std::string& name, const CFG_INI_ENTRY& entry) {
        if (is_wanted(entry) && !entry.value.empty()) {
            out->emplace(name, entry.value);
        }
    });
}

}  // namespace

bool cfg_ini_is_external(const std::string& name) {
    const CFG_INI_LOCK lock;
    const CFG_INI_ENTRY* entry = cfg_store_find(name.c_str());
    return entry != nullptr && entry->external;
}

void cfg_get_most_accessed(std::vector<std::pair<std::string, std::string>>* out) {
    const CFG_INI_LOCK lock;
    const int least_accesses = cfg_get_int_value("cfg_min_accessed_to_report", 0);
    const int report_length = cfg_get_int_value("cfg_max_to_report", DEFAULT_REPORT_LENGTH);
    if (out == nullptr) {
        return;
    }

    std::vector<std::pair<uint64_t, std::string_view>> ranking;
    for_each_entry([&](const std::string& name, const CFG_INI_ENTRY& entry) {
        if (std::cmp_greater_equal(entry.access_count, least_accesses)) {
            ranking.emplace_back(entry.access_count, name);
        }
    });
    std::ranges::sort(ranking, std::greater());
    for (size_t rank = 0; rank < ranking.size() && std::cmp_less(rank, report_length); ++rank) {
        out->emplace_back(ranking[rank].second, std::to_string(ranking[rank].first));
    }
}

unsigned long long cfg_get_single_most_accessed_ini(std::string& name, std::string& value) {
    const CFG_INI_LOCK lock;
    uint64_t most_accesses = 0;
    for_each_entry([&](const std::string& candidate, const CFG_INI_ENTRY& entry) {
        if (entry.access_count > most_accesses && !is_module_debug_switch(candidate)) {
            most_accesses = entry.access_count;
            name = candidate;
            value = entry.value;
        }
    });
    return most_accesses;
}

void cfg_get_used_variable_value_map(std::map<std::string, std::string>* out) {
    collect_values(out, [](const CFG_INI_ENTRY& entry) { return entry.access_count != 0 && entry.used; });
}

void cfg_get_external_variable_value_map(std::map<std::string, std::string>* out) {
    collect_values(out, [](const CFG_INI_ENTRY& entry) { return entry.external; });
}
