#include "tov/dcl/color/dcl_highlight_set.h"

#include "tov/dcl/color/internal/dcl_colored_props.h"
#include "tov/dcl/color/internal/dcl_colored_sets.h"
#include "tov/dcl/dcl_check.h"

template class DCL_PROP_ACCESSOR<DCL_HIGHLIGHT_SET>;
template class DCL_OBSERVABLE_INTERFACE<DCL_HIGHLIGHT_OBS>;

std::vector<DCL_HIGHLIGHT_SET::DEFINITION> DCL_HIGHLIGHT_SET::s_prop_defs = {
    dcl_name_prop<DCL_HIGHLIGHT_SET>("Highlight set name."),
    dcl_modifiable_prop(DCL_COLOR_PROP, "Highlight color.", &DCL_HIGHLIGHT_SET::get_color,
                        &DCL_HIGHLIGHT_SET::set_color),
    dcl_modifiable_prop(DCL_VISIBLE_PROP, "Highlight visibliity.", &DCL_HIGHLIGHT_SET::is_visible,
                        &DCL_HIGHLIGHT_SET::set_visible),
};

uint32_t DCL_HIGHLIGHT_SET::s_default_color_index = 0;

DCL_HIGHLIGHT_SET::DCL_HIGHLIGHT_SET(const std::string& name)
    : DCL_OBJECT_SET(name), m_color(dcl_next_default_color(s_default_color_index)) {}

DCL_HIGHLIGHT_SET::~DCL_HIGHLIGHT_SET() = default;

void DCL_HIGHLIGHT_SET::set_color(unsigned color) {
    m_color = color;
    notify_prop_changed(DCL_COLOR_PROP, color);
}

void DCL_HIGHLIGHT_SET::set_visible(bool visible) {
    m_visible = visible;
    notify_prop_changed(DCL_VISIBLE_PROP, visible);
}

boost::optional<DCL_VALUE> DCL_HIGHLIGHT_SET::get_prop(const DCL_PROP_NAME& name) const {
    return find_prop_value_impl(name, std::nullopt);
}

bool DCL_HIGHLIGHT_SET::set_prop(const DCL_PROP_NAME& name, const DCL_VALUE& value) {
    return set_prop_value_impl(name, value);
}

DCL_RESULT<void> DCL_HIGHLIGHT_SET::save(nlohmann::json& record) const {
    auto saved = DCL_OBJECT_SET::save(record);
    if (saved) {
        record[DCL_VISIBLE_PROP] = m_visible;
        record[DCL_COLOR_PROP] = m_color;
    }
    return saved;
}

DCL_RESULT<void> DCL_HIGHLIGHT_SET::restore(const nlohmann::json& record) {
    if (auto restored = DCL_OBJECT_SET::restore(record); !restored) {
        // An observer that throws can leave members behind that were never announced.
        claim({begin(), end()});
        return restored;
    }
    return dcl_catch_as_error("Cannot restore highlight set '" + get_name() + "' because ", [&] {
        const auto visible = record.at(DCL_VISIBLE_PROP).get<bool>();
        const auto color = record.at(DCL_COLOR_PROP).get<unsigned>();
        set_visible(visible);
        set_color(color);
        return dcl_success();
    });
}

void DCL_HIGHLIGHT_SET::pre_add(const DCL_STRING_ID& id) {
    DCL_HIGHLIGHT_SET_MANAGER::get()->remove_obj(id);
}

void DCL_HIGHLIGHT_SET::notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) {
    DCL_HIGHLIGHT_SET_MANAGER& manager = *DCL_HIGHLIGHT_SET_MANAGER::get();
    if (reason == ADDED) {
        claim(ids);
    } else if (reason == CLEARED && manager.size() == 1) {
        manager.clear_exclusive_map();  // no other set can have an entry
    } else {
        for (const DCL_STRING_ID& id : ids) {
            manager.remove_exclusive_map(id);
        }
    }
    manager.notify_set_changed(this, ids, reason);
}

void DCL_HIGHLIGHT_SET::notify_prop_changed(const DCL_PROP_NAME& name, const DCL_VALUE& value) const {
    DCL_HIGHLIGHT_SET_MANAGER::get()->get_observers().prop_changed(this, name, value);
}

void DCL_HIGHLIGHT_SET::claim(const std::vector<DCL_STRING_ID>& ids) const {
    const DCL_STRING_ID set_id = get_string_id();
    for (const DCL_STRING_ID& id : ids) {
        DCL_HIGHLIGHT_SET_MANAGER::get()->add_exclusive_map(id, set_id);
    }
}

DCL_HIGHLIGHT_SET_MANAGER::DCL_HIGHLIGHT_SET_MANAGER(const std::string& name) : DCL_OBJECT_SET_MANAGER(name) {}

DCL_HIGHLIGHT_SET_MANAGER::~DCL_HIGHLIGHT_SET_MANAGER() = default;

DCL_HIGHLIGHT_SET_MANAGER* DCL_HIGHLIGHT_SET_MANAGER::get() {
    static DCL_HIGHLIGHT_SET_MANAGER manager(NAME);
    return &manager;
}

DCL_HIGHLIGHT_SET* DCL_HIGHLIGHT_SET_MANAGER::create_set(const std::string& name) {
    DCL_HIGHLIGHT_SET* set = SETS::create(name);
    if (set) {
        get()->m_observers.set_created(set);
    }
    return set;
}

void DCL_HIGHLIGHT_SET_MANAGER::destroy_set(DCL_HIGHLIGHT_SET* set) {
    DCL_CHECK_TEXT(set && set->get_manager() == get(), "set->get_manager() == mgr");
    SETS::destroy(*set);
}

void DCL_HIGHLIGHT_SET_MANAGER::clear() {
    SETS::destroy_all();
}

void DCL_HIGHLIGHT_SET_MANAGER::clear_all_object() {
    SETS::for_each([](DCL_HIGHLIGHT_SET& set) {
        if (!set.is_empty()) {
            set.clear();
        }
    });
}

DCL_HIGHLIGHT_SET* DCL_HIGHLIGHT_SET_MANAGER::find_set(const std::string& name) {
    DCL_OBJECT_SET* set = get()->find_object_set(name);
    if (!set) {
        return nullptr;
    }
    auto* highlight_set = dynamic_cast<DCL_HIGHLIGHT_SET*>(set);
    DCL_CHECK(highlight_set != nullptr);
    return highlight_set;
}

DCL_SET_RANGE<DCL_HIGHLIGHT_SET> DCL_HIGHLIGHT_SET_MANAGER::highlight_set_iter() {
    return get()->iter_object_set<DCL_HIGHLIGHT_SET>();
}

bool DCL_HIGHLIGHT_SET_MANAGER::find_object(const DCL_STRING_ID& id, unsigned* color) {
    for (const DCL_HIGHLIGHT_SET& set : highlight_set_iter()) {
        if (set.contains(id)) {
            if (color) {
                *color = set.get_color();
            }
            return true;
        }
    }
    return false;
}

bool DCL_HIGHLIGHT_SET_MANAGER::remove_object(const DCL_STRING_ID& id) {
    return get()->remove_obj(id);
}

bool DCL_HIGHLIGHT_SET_MANAGER::remove_obj(const DCL_STRING_ID& id) {
    const auto entry = m_exclusive_map.find(id);
    if (entry == m_exclusive_map.end()) {
        return false;
    }
    auto* holder = dynamic_cast<DCL_HIGHLIGHT_SET*>(DCL_OBJECT_SET::find(entry->second));
    return holder && holder->remove(id);
}

DCL_RESULT<void> DCL_HIGHLIGHT_SET_MANAGER::save_highlight_sets(nlohmann::json& doc) {
    return SETS::save(doc);
}

DCL_RESULT<void> DCL_HIGHLIGHT_SET_MANAGER::restore_highlight_sets(const nlohmann::json& doc) {
    return SETS::restore(doc);
}

DCL_OBJECT_SET* DCL_HIGHLIGHT_SET_MANAGER::factory(const std::string& name) {
    return new DCL_HIGHLIGHT_SET(name);
}

void DCL_HIGHLIGHT_SET_MANAGER::add_exclusive_map(const DCL_STRING_ID& object, const DCL_STRING_ID& set_id) {
    m_exclusive_map.try_emplace(object, set_id);
}

void DCL_HIGHLIGHT_SET_MANAGER::remove_exclusive_map(const DCL_STRING_ID& object) {
    m_exclusive_map.erase(object);
}

void DCL_HIGHLIGHT_SET_MANAGER::clear_exclusive_map() {
    m_exclusive_map.clear();
}

void DCL_HIGHLIGHT_SET_MANAGER::notify_set_changed(const DCL_HIGHLIGHT_SET* set, const std::vector<DCL_STRING_ID>& ids,
                                                   DCL_OBJECT_SET::CHANGE_REASON reason) {
    m_observers.set_changed(set, ids, reason);
}
