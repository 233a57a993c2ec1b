#include "tov/dcl/set/dcl_object_set.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "tov/dcl/set/dcl_object_set_manager.h"
#include "tov/dcl/set/internal/dcl_set_record.h"

namespace {

constexpr const char* NO_MANAGER = "There is no manager associated with this set";

// The full names with a blank between them. As that cannot carry a name that holds a blank, such a set lists its
// members a second time, in an array.
constexpr const char* OBJECTS_KEY = "objects";
constexpr const char* OBJECT_LIST_KEY = "object_list";
constexpr char BLANK = ' ';

void write_members(const DCL_OBJECT_SET& set, nlohmann::json& record) {
    std::vector<std::string> names;
    names.reserve(set.size());
    std::ranges::transform(set, std::back_inserter(names), &DCL_STRING_ID::get_full_name);

    record[OBJECTS_KEY] = boost::algorithm::join(names, std::string(1, BLANK));
    if (std::ranges::any_of(names, [](const std::string& name) { return name.find(BLANK) != std::string::npos; })) {
        record[OBJECT_LIST_KEY] = names;
    } else {
        record.erase(OBJECT_LIST_KEY);
    }
}

std::vector<DCL_STRING_ID> read_members(const nlohmann::json& record) {
    std::vector<DCL_STRING_ID> ids;
    if (record.contains(OBJECT_LIST_KEY)) {
        for (const std::string& name : record.at(OBJECT_LIST_KEY).get<std::vector<std::string>>()) {
            ids.emplace_back(name);
        }
    } else {
        const auto names = record.at(OBJECTS_KEY).get<std::string>();
        for (std::string_view rest = names; !rest.empty();) {
            const std::string_view::size_type blank = rest.find(BLANK);
            ids.emplace_back(std::string(rest.substr(0, blank)));
            rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
        }
    }
    std::erase_if(ids, std::mem_fn(&DCL_STRING_ID::is_empty));
    return ids;
}

}  // namespace

DCL_OBJECT_SET::DCL_OBJECT_SET(const std::string& name) : m_name(name) {}

DCL_OBJECT_SET::~DCL_OBJECT_SET() {
    if (m_manager) {
        m_manager->remove_object_set(this);
    }
}

DCL_OBJECT_SET* DCL_OBJECT_SET::find(const DCL_STRING_ID& id) {
    const auto segments = id.get_segments_range();
    if (!id.is_object_type(DCL_OBJECT_TYPE::OBJECT_SET) || segments.size() < 2 || segments[1].empty()) {
        return nullptr;
    }
    const DCL_OBJECT_SET_MANAGER* manager = DCL_OBJECT_SET_MANAGER::find_manager(segments[0]);
    return manager ? manager->find_object_set(segments[1]) : nullptr;
}

void DCL_OBJECT_SET::clear() {
    const std::vector<DCL_STRING_ID> former_members(begin(), end());
    m_objects.clear(KTL_HASH_STORAGE::KEEP);
    notify_change(CLEARED, former_members);
}

bool DCL_OBJECT_SET::is_empty() const {
    return m_objects.empty();
}

std::size_t DCL_OBJECT_SET::size() const {
    return m_objects.size();
}

bool DCL_OBJECT_SET::add(const DCL_STRING_ID& id) {
    if (m_objects.contains(id)) {
        return false;
    }
    // Copied first: `id` may be a member of another set, from which the hook takes it.
    const std::vector<DCL_STRING_ID> added(1, id);
    pre_add(added.front());
    m_objects.insert(added.front());
    notify_change(ADDED, added);
    return true;
}

bool DCL_OBJECT_SET::contains(const DCL_STRING_ID& id) const {
    return m_objects.contains(id);
}

bool DCL_OBJECT_SET::remove(const DCL_STRING_ID& id) {
    if (!m_objects.contains(id)) {
        return false;
    }
    // Copied first: `id` may be the very member that is erased.
    const std::vector<DCL_STRING_ID> removed(1, id);
    pre_remove(removed.front());
    m_objects.erase(removed.front());
    notify_change(REMOVED, removed);
    return true;
}

bool DCL_OBJECT_SET::same_elements(const DCL_OBJECT_SET& other) const {
    return size() == other.size() &&
           std::ranges::all_of(*this, [&](const DCL_STRING_ID& id) { return other.contains(id); });
}

boost::optional<DCL_VALUE> DCL_OBJECT_SET::get_prop(const DCL_PROP_NAME&) const {
    return boost::none;
}

bool DCL_OBJECT_SET::set_prop(const DCL_PROP_NAME&, const DCL_VALUE&) {
    return false;
}

DCL_STRING_ID DCL_OBJECT_SET::get_string_id() const {
    return m_manager ? DCL_STRING_ID(DCL_OBJECT_TYPE::OBJECT_SET, m_manager->get_name(), m_name) : DCL_STRING_ID();
}

DCL_RESULT<void> DCL_OBJECT_SET::save(nlohmann::json& record) const {
    if (!m_manager) {
        return DCL_ERROR(NO_MANAGER);
    }
    return dcl_catch_as_error("Cannot save object set '" + m_name + "' because ", [&] {
        record[DCL_MANAGER_KEY] = m_manager->get_name();
        record[DCL_NAME_KEY] = m_name;
        write_members(*this, record);
        return dcl_success();
    });
}

DCL_RESULT<void> DCL_OBJECT_SET::restore(const nlohmann::json& record) {
    if (!m_manager) {
        return DCL_ERROR(NO_MANAGER);
    }
    return dcl_catch_as_error("Cannot restore object set '" + m_name + "' because ", [&] {
        add_all(read_members(record));
        return dcl_success();
    });
}

void DCL_OBJECT_SET::pre_add(const DCL_STRING_ID&) {}

void DCL_OBJECT_SET::pre_remove(const DCL_STRING_ID&) {}

void DCL_OBJECT_SET::notify_change(CHANGE_REASON, const std::vector<DCL_STRING_ID>&) {}

bool DCL_OBJECT_SET::set_manager(DCL_OBJECT_SET_MANAGER* manager) {
    m_manager = manager;
    return true;
}

void DCL_OBJECT_SET::add_all(std::vector<DCL_STRING_ID> ids) {
    std::vector<DCL_STRING_ID> added;
    added.reserve(ids.size());
    for (DCL_STRING_ID& id : ids) {
        if (!m_objects.contains(id)) {
            pre_add(id);
            m_objects.insert(id);
            added.push_back(std::move(id));
        }
    }
    if (!added.empty()) {
        notify_change(ADDED, added);
    }
}
