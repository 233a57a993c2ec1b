#include "trelk/nuk/gen/tracking/gen_dep.h"

#include <limits>
#include <set>
#include <unordered_map>
#include <vector>

#include "trelk/nuk/gen/internal/gen_check.h"

namespace GEN_DEP {
namespace {

struct DEPENDENCY {
    const void* m_memory;
    std::function<void(unsigned int)> m_callback;
    UID m_uid;
};

class DATABASE {
public:
    UID add(const void* memory, const std::function<void(unsigned int)>& callback) {
        const UID my_uid = m_next_uid++;
        GEN_CHECK_TEXT(my_uid < std::numeric_limits<UID>::max(), "my_uid< std::numeric_limits<UID>::max()");
        GEN_CHECK_TEXT(!dependency_exists(my_uid), "!dependency_exists( my_uid )");
        m_dependencies.emplace(my_uid, DEPENDENCY{memory, callback, my_uid});
        m_uids_by_memory[memory].insert(my_uid);
        return my_uid;
    }

    void remove(UID uid) {
        GEN_CHECK_TEXT(dependency_exists(uid), "dependency_exists( uid )");
        // The callback dies last, because the destructor of something it has captured may use the registry.
        const auto removed = m_dependencies.extract(uid);
        const auto entry = m_uids_by_memory.find(removed.mapped().m_memory);
        entry->second.erase(uid);
        if (entry->second.empty()) {
            m_uids_by_memory.erase(entry);
        }
    }

    bool dependency_exists(UID uid) const { return m_dependencies.contains(uid); }
    bool has_dependencies(const void* memory) const { return m_uids_by_memory.contains(memory); }

    std::vector<DEPENDENCY> get_dependencies_by_memory(const void* memory) const {
        std::vector<DEPENDENCY> copies;
        if (const auto entry = m_uids_by_memory.find(memory); entry != m_uids_by_memory.end()) {
            copies.reserve(entry->second.size());
            for (const UID uid : entry->second) {
                copies.push_back(m_dependencies.at(uid));
            }
        }
        return copies;
    }

private:
    UID m_next_uid = 1;
    std::unordered_map<UID, DEPENDENCY> m_dependencies;
    std::unordered_map<const void*, std::set<UID>> m_uids_by_memory;  // live ones only; ascending is oldest first
};

DATABASE& database() {
    static DATABASE instance;
    return instance;
}

}  // namespace

UID create_dependency(const void* memory, const std::function<void(unsigned int)>& callback) {
    return database().add(memory, callback);
}

void remove_dependency(UID uid) {
    if (uid != 0) {
        database().remove(uid);
    }
}

void memory_is_being_invalidated(const void* memory) {
    // Copies, so that a callback can remove itself while it runs.
    for (const DEPENDENCY& dependency : database().get_dependencies_by_memory(memory)) {
        if (database().dependency_exists(dependency.m_uid)) {
            dependency.m_callback(dependency.m_uid);
        }
    }
}

bool memory_is_now_safe_to_invalidate(const void* memory) {
    return !database().has_dependencies(memory);
}

}  // namespace GEN_DEP
