#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_check.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_registry.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/mem/mem_debug_channel.h"

namespace {

constinit CFG_INI_STORE* cfg_ini_file = nullptr;  // owned; a smart pointer would have a destructor to outlive
constinit std::atomic<bool> debug_recheck = true;

// Upper and lower case differ in one bit, so setting it in every byte hashes them alike, eight at a time.
constexpr uint64_t CASE_BITS = 0x2020202020202020;
constexpr uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15;

uint64_t mix(uint64_t hash, uint64_t bytes) {
    return std::rotl((hash ^ (bytes | CASE_BITS)) * HASH_MULTIPLIER, 32);
}

uint64_t load_word(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

THR_MUTEX_OBJ& CFG_INI_LOCK::mutex() {
    static BRENVOX_NO_DESTRUCTOR<THR_MUTEX_OBJ> instance;
    return *instance;
}

size_t CFG_NAME_HASH::operator()(std::string_view name) const {
    uint64_t hash = name.size();
    if (name.size() < sizeof(uint64_t)) {
        for (const char character : name) {
            hash = mix(hash, static_cast<unsigned char>(character));
        }
        return hash;
    }
    const size_t last_word = name.size() - sizeof(uint64_t);  // may overlap the one before it
    for (size_t offset = 0; offset < last_word; offset += sizeof(uint64_t)) {
        hash = mix(hash, load_word(&name[offset]));
    }
    return mix(hash, load_word(&name[last_word]));
}

bool CFG_NAME_EQUAL::operator()(std::string_view first, std::string_view second) const {
    return first == second || gen_stricmp(first.data(), second.data()) == 0;
}

const CFG_INI_STORE* cfg_store_get() {
    return cfg_ini_file;
}

void cfg_store_restart() {
    cfg_store_close();
    // A callback that queried during the close has brought a store back.
    delete std::exchange(cfg_ini_file, new CFG_INI_STORE);
}

void cfg_store_close() {
    if (cfg_ini_file != nullptr) {
        delete std::exchange(cfg_ini_file, nullptr);
        cfg_registry_reset_all();
    }
    debug_recheck = true;
    mem_debug_settings_changed();
}

void cfg_store_load() {
    if (cfg_ini_file == nullptr) {
        cfg_read_ini_file();
        CFG_INI_CHECK(cfg_ini_file);
    }
}

CFG_INI_ENTRY* cfg_store_find(const char* name) {
    if (cfg_ini_file == nullptr) {
        return nullptr;
    }
    const auto found = cfg_ini_file->find(std::string_view(name));
    return found != cfg_ini_file->end() ? &found->second : nullptr;
}

CFG_INI_ENTRY& cfg_store_look_up(const char* name) {
    cfg_store_load();
    if (CFG_INI_ENTRY* entry = cfg_store_find(name)) {
        ++entry->access_count;
        return *entry;
    }
    return (*cfg_ini_file)[name];
}

void cfg_store_set(const std::string& name, const std::string& value, CFG_INI_ORIGIN origin) {
    cfg_store_load();
    CFG_INI_ENTRY& entry = (*cfg_ini_file)[name.c_str()];  // a name ends at its first NUL
    entry.assign(value);
    entry.external = entry.external || origin == CFG_INI_ORIGIN::EXTERNAL;
    debug_recheck = true;
    mem_debug_settings_changed();
    cfg_registry_refresh(name);
}

bool cfg_store_needs_debug_recheck() {
    return debug_recheck;
}

void cfg_store_clear_debug_recheck() {
    debug_recheck = false;
}
