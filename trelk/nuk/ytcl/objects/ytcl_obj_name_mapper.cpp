#include "trelk/nuk/ytcl/objects/ytcl_obj_name_mapper.h"

#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj.h"

YTCL_OBJ_NAME_MAPPER::~YTCL_OBJ_NAME_MAPPER() {
    // One object may hold the last value of another, so the map can shrink by more than one at a time.
    while (!m_name_by_obj.empty()) {
        YTCL_OBJ* obj = m_name_by_obj.begin()->first;
        remove_from_map(obj);
        YTCL_OBJ::delete_obj(obj);
    }
}

void YTCL_OBJ_NAME_MAPPER::add_to_map(YTCL_OBJ* obj, const std::string& name) {
    YTCL_CHECK(obj && !name.empty());
    remove_from_map(obj);
    m_obj_by_name[name] = obj;
    m_name_by_obj[obj] = name;
}

void YTCL_OBJ_NAME_MAPPER::remove_from_map(YTCL_OBJ* obj) {
    YTCL_CHECK(obj);
    const auto entry = m_name_by_obj.extract(obj);
    if (entry.empty()) {
        return;
    }
    const std::string& name = entry.mapped();
    YTCL_CHECK(!name.empty());
    if (get_obj_by_name(name) == obj) {
        m_obj_by_name.erase(name);
    }
}

YTCL_OBJ* YTCL_OBJ_NAME_MAPPER::get_obj_by_name(const std::string& name) const {
    const auto entry = m_obj_by_name.find(name);
    return entry != m_obj_by_name.end() ? entry->second : nullptr;
}

std::string YTCL_OBJ_NAME_MAPPER::get_obj_name(YTCL_OBJ* obj) const {
    const auto entry = m_name_by_obj.find(obj);
    return entry != m_name_by_obj.end() ? entry->second : std::string();
}
