#pragma once

#include <map>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

class YTCL_OBJ;

// Finds objects by name and names by object. Not thread-safe.
class YTCL_EXPORT YTCL_OBJ_NAME_MAPPER {
public:
    YTCL_OBJ_NAME_MAPPER() = default;
    YTCL_OBJ_NAME_MAPPER(const YTCL_OBJ_NAME_MAPPER&) = default;
    YTCL_OBJ_NAME_MAPPER& operator=(const YTCL_OBJ_NAME_MAPPER&) = default;

    // Deletes the objects that are still named, so only one of two copies may keep an object to its end.
    ~YTCL_OBJ_NAME_MAPPER();

    // The object loses its former name. An object that had this name before still reports it, but is not found by it.
    void add_to_map(YTCL_OBJ* obj, const std::string& name);
    void remove_from_map(YTCL_OBJ* obj);

    // Null, or "", when unknown.
    YTCL_OBJ* get_obj_by_name(const std::string& name) const;
    std::string get_obj_name(YTCL_OBJ* obj) const;

private:
    std::map<std::string, YTCL_OBJ*> m_obj_by_name;
    std::map<YTCL_OBJ*, std::string> m_name_by_obj;
};
