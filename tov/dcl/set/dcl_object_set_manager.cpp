#include "tov/dcl/set/dcl_object_set_manager.h"

#include <mutex>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/text/dcl_util_string.h"

namespace {

std::string numbered_name(const std::string& prefix, unsigned number) {
    return prefix + '_' + std::to_string(number);
}

// The registry is shared by the managers of every kind, which may each be made first on a thread of its own.
std::mutex& registry_mutex() {
    static constinit std::mutex mutex;
    return mutex;
}

}  // namespace

KTL_HASH_LITE<std::string, DCL_OBJECT_SET_MANAGER*> DCL_OBJECT_SET_MANAGER::m_name_mgr_map;

DCL_OBJECT_SET_MANAGER::DCL_OBJECT_SET_MANAGER(const std::string& name) : m_name(name) {
    DCL_CHECK(!name.empty());
    const std::scoped_lock lock(registry_mutex());
    for (unsigned number = 1; m_name_mgr_map.find(m_name) != nullptr; ++number) {
        m_name = name + '-' + std::to_string(number);
    }
    m_name_mgr_map[m_name] = this;
}

DCL_OBJECT_SET_MANAGER::~DCL_OBJECT_SET_MANAGER() {
    {
        const std::scoped_lock lock(registry_mutex());
        m_name_mgr_map.erase(m_name);
    }
    reset();
}

DCL_OBJECT_SET_MANAGER* DCL_OBJECT_SET_MANAGER::find_manager(const std::string& name) {
    const std::scoped_lock lock(registry_mutex());
    const auto* manager = m_name_mgr_map.find(name);
    return manager ? *manager : nullptr;
}

DCL_OBJECT_SET* DCL_OBJECT_SET_MANAGER::find_object_set(const std::string& name) const {
    const auto* object_set = m_sets.find(name);
    return object_set ? *object_set : nullptr;
}

DCL_SET_RANGE<DCL_OBJECT_SET> DCL_OBJECT_SET_MANAGER::object_set_iter() {
    return iter_object_set<DCL_OBJECT_SET>();
}

DCL_OBJECT_SET* DCL_OBJECT_SET_MANAGER::default_factory(const std::string& name) {
    return new DCL_OBJECT_SET(name);
}

DCL_OBJECT_SET* DCL_OBJECT_SET_MANAGER::create_object_set(const std::string& name, FACTORY factory) {
    if (m_sets.contains(name)) {
        return nullptr;
    }
    DCL_OBJECT_SET* object_set = factory(name);
    if (!insert_object_set(object_set)) {
        delete object_set;
        return nullptr;
    }
    return object_set;
}

DCL_OBJECT_SET* DCL_OBJECT_SET_MANAGER::create_object_set_with_prefix(const std::string& prefix, FACTORY factory) {
    unsigned& counter = m_prefix_counters[prefix];
    std::string name;
    do {
        name = numbered_name(prefix, ++counter);
    } while (m_sets.contains(name));
    return create_object_set(name, factory);
}

DCL_OBJECT_SET* DCL_OBJECT_SET_MANAGER::find_or_create_object_set(const std::string& name, FACTORY factory) {
    DCL_OBJECT_SET* object_set = find_object_set(name);
    return object_set ? object_set : create_object_set(name, factory);
}

bool DCL_OBJECT_SET_MANAGER::insert_object_set(DCL_OBJECT_SET* object_set) {
    DCL_OBJECT_SET*& slot = m_sets[object_set->get_name()];
    if (slot) {
        return false;
    }
    object_set->set_manager(this);
    slot = object_set;
    return true;
}

bool DCL_OBJECT_SET_MANAGER::remove_object_set(DCL_OBJECT_SET* object_set) {
    DCL_CHECK(object_set);
    const std::string& name = object_set->get_name();
    if (find_object_set(name) != object_set) {
        return false;
    }
    m_sets.erase(name);
    object_set->set_manager(nullptr);
    roll_back_counter(name);
    return true;
}

void DCL_OBJECT_SET_MANAGER::reset() {
    for (const auto& [name, object_set] : m_sets) {
        object_set->set_manager(nullptr);  // or its destructor would change the table under this loop
        delete object_set;
    }
    m_sets.clear(KTL_HASH_STORAGE::RELEASE);
    m_prefix_counters.clear(KTL_HASH_STORAGE::RELEASE);
}

void DCL_OBJECT_SET_MANAGER::roll_back_counter(const std::string& removed_name) {
    const auto [prefix, number] = dcl_parse_prefix_suffix(removed_name);
    unsigned* counter = m_prefix_counters.find(prefix);
    if (prefix.empty() || !counter || *counter != number) {
        return;
    }
    do {
        --*counter;
    } while (*counter > 0 && !m_sets.contains(numbered_name(prefix, *counter)));
    if (*counter == 0) {
        m_prefix_counters.erase(prefix);
    }
}
