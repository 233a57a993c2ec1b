#pragma once

// The process-wide state of the INI variables. All of it is constant-initialised or made on first need and never
// destroyed, because other libraries ask for settings before this one is initialised and after it is finalised.

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "trelk/nuk/cfg_ini/internal/cfg_ini_entry.h"
#include "trelk/nuk/thr/thr_mutex.h"

// Holds the INI mutex. It is recursive, so whatever runs under it may query the store again.
class CFG_INI_LOCK {
public:
    CFG_INI_LOCK() : m_guard(mutex()) {}

private:
    static THR_MUTEX_OBJ& mutex();

    std::lock_guard<THR_MUTEX_OBJ> m_guard;
};

// Hash and equality of names without regard to ASCII case. Each view must be followed by a terminator.
struct CFG_NAME_HASH {
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct CFG_NAME_EQUAL {
    using is_transparent = void;
    bool operator()(std::string_view first, std::string_view second) const;
};

using CFG_INI_STORE = std::unordered_map<std::string, CFG_INI_ENTRY, CFG_NAME_HASH, CFG_NAME_EQUAL>;

enum class CFG_INI_ORIGIN { PLAIN, EXTERNAL };

// Everything below needs the caller to hold a CFG_INI_LOCK.

// Null while no store exists.
const CFG_INI_STORE* cfg_store_get();

// Closes the store and starts an empty one.
void cfg_store_restart();
void cfg_store_close();

// Reads the INI files when no store exists.
void cfg_store_load();

// Finds an entry without counting the access, creating it or reading any file.
CFG_INI_ENTRY* cfg_store_find(const char* name);

// The lookup of every query: counts the access, and leaves an empty entry behind for a new name.
CFG_INI_ENTRY& cfg_store_look_up(const char* name);

void cfg_store_set(const std::string& name, const std::string& value, CFG_INI_ORIGIN origin);

// Whether there was a set or a close since the mark was last cleared; true at first. Asking needs no lock.
bool cfg_store_needs_debug_recheck();
void cfg_store_clear_debug_recheck();
