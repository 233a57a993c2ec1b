#include "trelk/nuk/msg/location/internal/msg_identifier_mgr.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "trelk/h/gen_format_guard.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_path.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/internal/msg_debug.h"

namespace {

constexpr size_t INITIAL_BUCKETS = 61;

// Cleans the manager up when the library is unloaded, if it was ever needed.
constinit struct CLEAN_UP_AT_UNLOAD {
    ~CLEAN_UP_AT_UNLOAD() {
        if (MSG_IDENTIFIER_MGR* made = manager.load()) {
            made->clean_up();
        }
    }

    std::atomic<MSG_IDENTIFIER_MGR*> manager = nullptr;
} s_unload;

}  // namespace

// Holds the mutex, and posts the trace only after releasing it: a display asks for sources under its own lock.
class BRENVOX_SCOPED_CAPABILITY MSG_IDENTIFIER_MGR::LOCK {
public:
    explicit LOCK(MSG_IDENTIFIER_MGR& manager) BRENVOX_ACQUIRE(manager.m_mutex) : m_manager(manager) {
        m_manager.m_mutex.lock();
    }

    ~LOCK() BRENVOX_RELEASE() {
        const std::vector<std::string> lines = std::exchange(m_manager.m_pending_trace, {});
        m_manager.m_mutex.unlock();
        for (const std::string& line : lines) {
            msg_debug("%s", line.c_str());
        }
    }

    LOCK(const LOCK&) = delete;
    LOCK& operator=(const LOCK&) = delete;

private:
    MSG_IDENTIFIER_MGR& m_manager;
};

template <class... ARGUMENTS>
void MSG_IDENTIFIER_MGR::trace(const char* format, const ARGUMENTS&... arguments) {
    if (m_tracing) {
        m_pending_trace.push_back(gen_format_guard(format, arguments...));
    }
}

MSG_IDENTIFIER_MGR::MSG_IDENTIFIER_MGR()
    : m_use_old(cfg_is_on("msg_loc_old") || cfg_is_on("msg_loc_both")),
      m_use_new(!m_use_old || cfg_is_on("msg_loc_both")),
      m_tracing(cfg_is_on("msg_loc_debug")),
      m_new_non_pdb_identifiers(INITIAL_BUCKETS) {}

MSG_IDENTIFIER_MGR& MSG_IDENTIFIER_MGR::instance() {
    static BRENVOX_NO_DESTRUCTOR<MSG_IDENTIFIER_MGR> manager;
    static MSG_IDENTIFIER_MGR* const published = s_unload.manager = manager.get();
    return *published;
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::get_identifier(const char* text) {
    const LOCK lock(*this);
    return intern(text);
}

const MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::get_resolved_identifier(const MSG_IDENTIFIER* source) {
    const LOCK lock(*this);
    auto known = m_resolved_sources.find(source);
    if (known == m_resolved_sources.end()) {
        // A foreign identifier can be freed, so it is neither remembered nor returned.
        source = intern(source != nullptr ? source->c_str() : nullptr);
        known = m_resolved_sources.find(source);
    }
    if (known == m_resolved_sources.end()) {
        known = m_resolved_sources.emplace(source, intern(search_file(source->c_str()).c_str())).first;
    }
    return known->second;
}

std::string MSG_IDENTIFIER_MGR::find_file(const std::string& name) {
    const THR_SCOPED_MUTEX lock(m_mutex);
    return search_file(name);
}

std::string MSG_IDENTIFIER_MGR::search_file(const std::string& name) {
    if (name.empty() || !FIO_PATH::is_path_length_within_operating_system_limits(name)) {
        return name;
    }
    const FIO_PATH found = gen_find_file(name);
    return found.access_fullpath().empty() ? name : found.access_fullpath();
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::acquire_source(const char* text) {
    const LOCK lock(*this);
    MSG_IDENTIFIER* source = intern(text);
    ++m_living_schemas;
    return source;
}

void MSG_IDENTIFIER_MGR::release_source(MSG_IDENTIFIER* source) {
    const LOCK lock(*this);
    --m_living_schemas;
    if (source != nullptr && is_foreign_identifier(source)) {
        m_pdb_identifiers_to_collect.insert(source);
    }
}

void MSG_IDENTIFIER_MGR::disown(MSG_IDENTIFIER* foreign) {
    const LOCK lock(*this);
    m_pdb_identifiers_to_collect.erase(foreign);
}

void MSG_IDENTIFIER_MGR::collect_garbage() {
    const LOCK lock(*this);
    for (const MSG_IDENTIFIER* foreign : std::exchange(m_pdb_identifiers_to_collect, {})) {
        delete foreign;
    }
}

void MSG_IDENTIFIER_MGR::clean_up() {
    const LOCK lock(*this);
    trace("MSG_IDENTIFEIER_MGR cleaning up collecitons");
    if (m_living_schemas == 0) {
        m_resolved_sources.clear();
        m_new_non_pdb_identifiers.clear();
        m_non_pdb_identifiers.clear();
        m_interned.clear();
    }
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::intern(const char* text) {
    text = text != nullptr ? text : "";
    MSG_IDENTIFIER* ident = m_use_old ? find_in_old_collection(text) : find_in_new_collection(text);
    if (m_use_old && m_use_new) {
        const MSG_IDENTIFIER* ident2 = find_in_new_collection(text);
        MSG_CHECK(ident2 == ident);
        MSG_CHECK(m_non_pdb_identifiers.size() == m_new_non_pdb_identifiers.size());
    }
    return ident != nullptr ? ident : add(text);
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::add(const char* text) {
    MSG_IDENTIFIER* identifier = m_interned.emplace_back(std::make_unique<MSG_IDENTIFIER>(text)).get();
    trace("Adding %s %p", text, static_cast<void*>(identifier));
    if (m_use_new) {
        m_new_non_pdb_identifiers.emplace(identifier->c_str(), identifier);
        trace("new size=%d", m_new_non_pdb_identifiers.size());
    }
    if (m_use_old) {
        m_non_pdb_identifiers.insert(identifier);
        trace("old size=%zu", m_non_pdb_identifiers.size());
    }
    return identifier;
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::find_in_old_collection(const char* text) const {
    const auto found = std::ranges::find_if(m_non_pdb_identifiers, [text](const auto* id) { return *id == text; });
    return found != m_non_pdb_identifiers.end() ? *found : nullptr;
}

MSG_IDENTIFIER* MSG_IDENTIFIER_MGR::find_in_new_collection(const char* text) const {
    const auto found = m_new_non_pdb_identifiers.find(text);
    return found != m_new_non_pdb_identifiers.end() ? found->second : nullptr;
}

bool MSG_IDENTIFIER_MGR::is_foreign_identifier(MSG_IDENTIFIER* identifier) {
    const bool foreign_to_old = m_use_old && !m_non_pdb_identifiers.contains(identifier);
    const bool foreign_to_new = m_use_new && find_in_new_collection(identifier->c_str()) != identifier;
    if (m_use_old && m_use_new) {
        MSG_CHECK(m_non_pdb_identifiers.size() == m_new_non_pdb_identifiers.size());
        trace("Lookup %s as id %p, size=%d", identifier->c_str(), static_cast<void*>(identifier),
              m_new_non_pdb_identifiers.size());
        MSG_CHECK_TEXT(foreign_to_old == foreign_to_new, "result && result2 || !result && !result2");
    }
    return foreign_to_old || foreign_to_new;
}
