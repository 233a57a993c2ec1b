#include "trelk/nuk/ytcl/objects/ytcl_tcl_collection.h"

#include <set>

#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"

namespace {

// Never destroyed, so that collections without `delete_at_exit` are left to their owners. A pointer rather than a
// static object, because until the first collection there is none, and ytcl_get_collection_mgr returns null.
YTCL_TCL_COLLECTION_MGR* l_ytcl_collection_mgr = nullptr;

// The collections to delete when the process ends.
struct EXIT_LIST {
    ~EXIT_LIST() {
        while (!names.empty()) {
            ytcl_delete_collection_iter(names.extract(names.begin()).value().c_str());
        }
    }

    std::set<std::string> names;
};

YTCL_OUTLIVES_INTERPRETER EXIT_LIST g_exit_list;

}  // namespace

YTCL_TCL_COLLECTION_ITER::~YTCL_TCL_COLLECTION_ITER() = default;

YTCL_TCL_COLLECTION_MGR::~YTCL_TCL_COLLECTION_MGR() {
    for (const auto& [name, col_iter] : m_collections) {
        YTCL_CHECK(col_iter != 0);
        delete col_iter;
    }
}

const char* YTCL_TCL_COLLECTION_MGR::create_collection(YTCL_TCL_COLLECTION_ITER* iter) {
    YTCL_CHECK(iter != 0);
    const auto entry = m_collections.emplace("_collection" + std::to_string(m_next_id++), iter).first;
    iter->set_collection_name(entry->first.c_str());
    return entry->first.c_str();
}

YTCL_TCL_COLLECTION_ITER* YTCL_TCL_COLLECTION_MGR::get_iter(const std::string& name) const {
    const auto entry = m_collections.find(name);
    if (entry == m_collections.end()) {
        return nullptr;
    }
    YTCL_TCL_COLLECTION_ITER* result = entry->second;
    YTCL_CHECK(result != 0);
    return result;
}

void YTCL_TCL_COLLECTION_MGR::remove_iter(const std::string& name) {
    if (const auto entry = m_collections.extract(name)) {
        entry.mapped()->set_collection_name(nullptr);
    }
}

bool YTCL_TCL_COLLECTION_MGR::is_collection_in_use(const std::string& name) const {
    return m_in_use.contains(name);
}

void YTCL_TCL_COLLECTION_MGR::set_is_collection_in_use(const std::string& name, bool in_use) {
    if (in_use) {
        m_in_use.insert(name);
    } else {
        m_in_use.erase(name);
    }
}

YTCL_TCL_COLLECTION_MGR* ytcl_get_collection_mgr() {
    return l_ytcl_collection_mgr;
}

const char* ytcl_create_collection(YTCL_TCL_COLLECTION_ITER* iter, bool delete_at_exit) {
    if (l_ytcl_collection_mgr == nullptr) {
        l_ytcl_collection_mgr = new YTCL_TCL_COLLECTION_MGR;
    }
    const char* result = l_ytcl_collection_mgr->create_collection(iter);
    YTCL_CHECK(result && (*result));
    if (delete_at_exit) {
        g_exit_list.names.insert(result);
    }
    return result;
}

YTCL_TCL_COLLECTION_ITER* ytcl_get_collection_iter(const char* name) {
    return l_ytcl_collection_mgr != nullptr && name != nullptr ? l_ytcl_collection_mgr->get_iter(name) : nullptr;
}

YTCL_TCL_COLLECTION_ITER* ytcl_remove_collection_iter(const char* name) {
    YTCL_TCL_COLLECTION_ITER* iter = ytcl_get_collection_iter(name);
    if (iter != nullptr) {
        g_exit_list.names.erase(name);
        l_ytcl_collection_mgr->remove_iter(name);
    }
    return iter;
}

void ytcl_delete_collection_iter(const char* name) {
    delete ytcl_remove_collection_iter(name);
}
