#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/msg/message/msg_identifier.h"
#include "trelk/nuk/thr/thr_mutex.h"

// Keeps one identifier for each source text of the location schemas, and remembers which file each source names.
// Identifiers that it did not make are "foreign": they came from the persistent database. Thread-safe.
//
// The switch "msg_loc_old" replaces the hashed collection by one that is searched from end to end, "msg_loc_both" keeps
// the two side by side and checks that they agree, and "msg_loc_debug" traces the work.
class MSG_IDENTIFIER_MGR {
public:
    // Made at first use and never destroyed, since writer threads may still run while the process exits.
    static MSG_IDENTIFIER_MGR& instance();

    // The interned identifier of the text; null counts as empty.
    MSG_IDENTIFIER* get_identifier(const char* text);

    // The interned identifier of the full path of the file that the source names, else of the source's own text.
    // A null source counts as empty.
    const MSG_IDENTIFIER* get_resolved_identifier(const MSG_IDENTIFIER* source);

    // The full path of the file of that name, else the name. Nothing is remembered.
    std::string find_file(const std::string& name);

    // Every schema calls this pair, once each. A foreign source then waits for collect_garbage.
    MSG_IDENTIFIER* acquire_source(const char* text);
    void release_source(MSG_IDENTIFIER* source);

    // Makes sure that collect_garbage leaves the identifier to its new owner.
    void disown(MSG_IDENTIFIER* foreign);
    void collect_garbage();

    // For the library's unloading: frees the interned identifiers, unless a schema is still alive.
    void clean_up();

private:
    class LOCK;
    friend class BRENVOX_NO_DESTRUCTOR<MSG_IDENTIFIER_MGR>;

    MSG_IDENTIFIER_MGR();

    MSG_IDENTIFIER* intern(const char* text) BRENVOX_REQUIRES(m_mutex);
    MSG_IDENTIFIER* add(const char* text) BRENVOX_REQUIRES(m_mutex);
    MSG_IDENTIFIER* find_in_old_collection(const char* text) const BRENVOX_REQUIRES(m_mutex);
    MSG_IDENTIFIER* find_in_new_collection(const char* text) const BRENVOX_REQUIRES(m_mutex);
    bool is_foreign_identifier(MSG_IDENTIFIER* identifier) BRENVOX_REQUIRES(m_mutex);
    // The search builds its lists of directories on demand, so it needs the lock too.
    std::string search_file(const std::string& name) BRENVOX_REQUIRES(m_mutex);
    template <class... ARGUMENTS>
    void trace(const char* format, const ARGUMENTS&... arguments) BRENVOX_REQUIRES(m_mutex);

    const bool m_use_old;
    const bool m_use_new;
    const bool m_tracing;

    THR_MUTEX_OBJ m_mutex;
    std::vector<std::unique_ptr<MSG_IDENTIFIER>> m_interned BRENVOX_GUARDED_BY(m_mutex);
    std::unordered_set<MSG_IDENTIFIER*> m_non_pdb_identifiers BRENVOX_GUARDED_BY(m_mutex);  // the old collection
    std::unordered_map<std::string_view, MSG_IDENTIFIER*> m_new_non_pdb_identifiers
        BRENVOX_GUARDED_BY(m_mutex);  // the new one
    std::unordered_set<MSG_IDENTIFIER*> m_pdb_identifiers_to_collect BRENVOX_GUARDED_BY(m_mutex);
    std::unordered_map<const MSG_IDENTIFIER*, const MSG_IDENTIFIER*> m_resolved_sources
        BRENVOX_GUARDED_BY(m_mutex);  // interned ones only
    size_t m_living_schemas BRENVOX_GUARDED_BY(m_mutex) = 0;
    std::vector<std::string> m_pending_trace BRENVOX_GUARDED_BY(m_mutex);
};
