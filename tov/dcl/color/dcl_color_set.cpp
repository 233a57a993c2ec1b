#include "tov/dcl/color/dcl_color_set.h"

#include "tov/dcl/color/internal/dcl_colored_props.h"
#include "tov/dcl/color/internal/dcl_colored_sets.h"
#include "tov/dcl/dcl_check.h"

template class DCL_PROP_ACCESSOR<DCL_COLOR_SET>;
template class DCL_OBSERVABLE_INTERFACE<DCL_COLOR_OBS>;

namespace {

constexpr const char* AUTO_EXPAND_PROP = "auto_expand";
constexpr const char* CHECKPOINT_PROP = "checkpoint";

int count_holders(const DCL_STRING_ID& id, std::list<unsigned>* colors, bool include_invisible) {
    int count = 0;
    for (const DCL_COLOR_SET& set : DCL_COLOR_SET_MANAGER::color_set_iter()) {
        if ((include_invisible || set.is_visible()) && set.contains(id)) {
            ++count;
            if (colors) {
                colors->push_back(set.get_color());
            }
        }
    }
    return count;
}

}  // namespace

std::vector<DCL_COLOR_SET::DEFINITION> DCL_COLOR_SET::s_prop_defs = {
    dcl_name_prop<DCL_COLOR_SET>("Color set's name."),
    dcl_modifiable_prop(DCL_COLOR_PROP, "Color set's color.", &DCL_COLOR_SET::get_color, &DCL_COLOR_SET::set_color),
    dcl_modifiable_prop(DCL_VISIBLE_PROP, "Color set's visibliity.", &DCL_COLOR_SET::is_visible,
                        &DCL_COLOR_SET::set_visible),
    dcl_modifiable_prop(AUTO_EXPAND_PROP, "Color set's auto expand.", &DCL_COLOR_SET::is_auto_expand,
                        &DCL_COLOR_SET::set_auto_expand),
    dcl_modifiable_prop(CHECKPOINT_PROP, "color set's associated checkpoint.", &DCL_COLOR_SET::get_checkpoint,
                        &DCL_COLOR_SET::set_checkpoint),
};

uint32_t DCL_COLOR_SET::s_default_color_index = 0;

DCL_COLOR_SET::DCL_COLOR_SET(const std::string& name)
    : DCL_OBJECT_SET(name), m_color(dcl_next_default_color(s_default_color_index)) {}

DCL_COLOR_SET::~DCL_COLOR_SET() = default;

void DCL_COLOR_SET::set_color(unsigned color) {
    m_color = color;
    notify_prop_changed(DCL_COLOR_PROP, color);
}

void DCL_COLOR_SET::set_visible(bool visible) {
    m_visible = visible;
    notify_prop_changed(DCL_VISIBLE_PROP, visible);
}

void DCL_COLOR_SET::set_auto_expand(bool auto_expand) {
    m_auto_expand = auto_expand;
    notify_prop_changed(AUTO_EXPAND_PROP, auto_expand);
}

void DCL_COLOR_SET::set_checkpoint(std::string checkpoint) {
    m_checkpoint = std::move(checkpoint);
    notify_prop_changed(CHECKPOINT_PROP, m_checkpoint);
}

boost::optional<DCL_VALUE> DCL_COLOR_SET::get_prop(const DCL_PROP_NAME& name) const {
    return find_prop_value_impl(name, std::nullopt);
}

bool DCL_COLOR_SET::set_prop(const DCL_PROP_NAME& name, const DCL_VALUE& value) {
    return set_prop_value_impl(name, value);
}

DCL_RESULT<void> DCL_COLOR_SET::save(nlohmann::json& record) const {
    auto saved = DCL_OBJECT_SET::save(record);
    if (saved) {
        record[DCL_VISIBLE_PROP] = m_visible;
        record[DCL_COLOR_PROP] = m_color;
        record[AUTO_EXPAND_PROP] = m_auto_expand;
    }
    return saved;
}

DCL_RESULT<void> DCL_COLOR_SET::restore(const nlohmann::json& record) {
    if (auto restored = DCL_OBJECT_SET::restore(record); !restored) {
        return restored;
    }
    return dcl_catch_as_error("Cannot restore color set '" + get_name() + "' because ", [&] {
        const auto visible = record.at(DCL_VISIBLE_PROP).get<bool>();
        const auto color = record.at(DCL_COLOR_PROP).get<unsigned>();
        const auto auto_expand = record.at(AUTO_EXPAND_PROP).get<bool>();
        set_visible(visible);
        set_color(color);
        set_auto_expand(auto_expand);
        return dcl_success();
    });
}

void DCL_COLOR_SET::notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) {
    DCL_COLOR_SET_MANAGER::get()->notify_set_changed(this, ids, reason);
}

void DCL_COLOR_SET::notify_prop_changed(const DCL_PROP_NAME& name, const DCL_VALUE& value) const {
    DCL_COLOR_SET_MANAGER::get()->get_observers().prop_changed(this, name, value);
}

DCL_COLOR_SET_MANAGER::DCL_COLOR_SET_MANAGER(const std::string& name) : DCL_OBJECT_SET_MANAGER(name) {}

DCL_COLOR_SET_MANAGER::~DCL_COLOR_SET_MANAGER() = default;

DCL_COLOR_SET_MANAGER* DCL_COLOR_SET_MANAGER::get() {
    static DCL_COLOR_SET_MANAGER manager(NAME);
    return &manager;
}

void DCL_COLOR_SET_MANAGER::init_color_list(const std::list<unsigned>* colors) {
    DCL_CHECK(colors != nullptr);
    DCL_COLOR_SET_MANAGER& manager = *get();
    manager.m_color_list = *colors;
    manager.m_next_color = manager.m_color_list.begin();
}

DCL_COLOR_SET* DCL_COLOR_SET_MANAGER::create_set(const std::string& name) {
    DCL_COLOR_SET* set = SETS::create(name);
    if (set) {
        DCL_COLOR_SET_MANAGER& manager = *get();
        set->set_color(manager.m_color_list.empty() ? set->get_color() : manager.get_next_color());
        manager.m_observers.set_created(set);
    }
    return set;
}

void DCL_COLOR_SET_MANAGER::destroy_set(DCL_COLOR_SET* set) {
    DCL_CHECK_TEXT(set && set->get_manager() == get(), "set->get_manager() == mgr");
    SETS::destroy(*set);
}

void DCL_COLOR_SET_MANAGER::clear() {
    SETS::destroy_all();
}

DCL_COLOR_SET* DCL_COLOR_SET_MANAGER::find_set(const std::string& name) {
    DCL_OBJECT_SET* set = get()->find_object_set(name);
    if (!set) {
        return nullptr;
    }
    auto* color_set = dynamic_cast<DCL_COLOR_SET*>(set);
    DCL_CHECK(color_set != nullptr);
    return color_set;
}

DCL_SET_RANGE<DCL_COLOR_SET> DCL_COLOR_SET_MANAGER::color_set_iter() {
    return get()->iter_object_set<DCL_COLOR_SET>();
}

int DCL_COLOR_SET_MANAGER::find_object(const DCL_STRING_ID& id, std::list<unsigned>* colors) {
    return count_holders(id, colors, /*include_invisible=*/true);
}

int DCL_COLOR_SET_MANAGER::find_visible_object(const DCL_STRING_ID& id, std::list<unsigned>* colors) {
    return count_holders(id, colors, /*include_invisible=*/false);
}

DCL_RESULT<void> DCL_COLOR_SET_MANAGER::save_color_sets(nlohmann::json& doc) {
    return SETS::save(doc);
}

DCL_RESULT<void> DCL_COLOR_SET_MANAGER::restore_color_sets(const nlohmann::json& doc) {
    return SETS::restore(doc);
}

DCL_OBJECT_SET* DCL_COLOR_SET_MANAGER::factory(const std::string& name) {
    return new DCL_COLOR_SET(name);
}

unsigned DCL_COLOR_SET_MANAGER::get_next_color() {
    const unsigned color = *m_next_color;
    if (++m_next_color == m_color_list.end()) {
        m_next_color = m_color_list.begin();
    }
    return color;
}

void DCL_COLOR_SET_MANAGER::notify_set_changed(const DCL_COLOR_SET* set, const std::vector<DCL_STRING_ID>& ids,
                                               DCL_OBJECT_SET::CHANGE_REASON reason) {
    m_observers.set_changed(set, ids, reason);
}
