#include "trelk/nuk/thr/thr_drl.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "trelk/nuk/thr/internal/thr_native_library.h"
#include "trelk/nuk/thr/internal/thr_report.h"

namespace {

constexpr std::string_view PREFIX = "lib";
constexpr std::string_view SUFFIX = ".so";
constexpr std::string_view FOREIGN_SUFFIX = ".dll";
constexpr std::string_view VERSIONED_SUFFIX = ".so.";
constexpr auto RESERVED_HANDLE = static_cast<THR_DRL_HANDLE>(-3);

constinit std::atomic<bool> initialised = false;
constinit std::atomic<THR_DRL_LOAD_FUNC> replacement_load = nullptr;
constinit std::atomic<THR_DRL_UNLOAD_FUNC> replacement_unload = nullptr;
constinit std::atomic<THR_LOAD_SYMBOLS_FUNC> load_symbols_func = nullptr;

struct LOADER_LIFETIME {
    LOADER_LIFETIME() {
        const char* level = std::getenv("THR_DRL_DEBUG");
        prints_errors = level != nullptr && *level > '1';
    }
    ~LOADER_LIFETIME() { initialised = false; }

    bool prints_errors;
};
const LOADER_LIFETIME loader;

struct LOADER_ERROR {
    std::string text;
    std::string data;
    std::string system_text;
};

// A plain pointer with a separate owner, because static destructors may still load libraries after the main thread's
// thread-local objects are gone.
constinit thread_local LOADER_ERROR* last_error = nullptr;

struct LAST_ERROR_OWNER {
    ~LAST_ERROR_OWNER() { delete std::exchange(last_error, nullptr); }
};

void record_error(const char* prefix, const std::string& name, const std::string& reason) {
    thread_local const LAST_ERROR_OWNER owner;
    auto* ret = new (std::nothrow) LOADER_ERROR{prefix + name + ": " + reason, name, reason};
    THR_CHECK(ret);
    delete std::exchange(last_error, ret);
    if (loader.prints_errors) {
        std::printf("THR_DRL: %s\n", reason.c_str());
    }
}

const char* last_error_text(std::string LOADER_ERROR::*field) {
    return last_error != nullptr ? (last_error->*field).c_str() : "";
}

std::string build_file_name(std::string_view name) {
    const size_t base_start = name.find_last_of("/\\") + 1;
    std::string_view base = name.substr(base_start);
    if (base.find(VERSIONED_SUFFIX) != std::string_view::npos) {
        return std::string(name);
    }
    for (const std::string_view suffix : {FOREIGN_SUFFIX, SUFFIX}) {
        if (base.size() > suffix.size() && base.ends_with(suffix)) {
            base.remove_suffix(suffix.size());
            break;
        }
    }
    return std::string(name.substr(0, base_start))
        .append(base.starts_with(PREFIX) ? "" : PREFIX)
        .append(base)
        .append(SUFFIX);
}

std::string build_path(const char* name) {
    std::string path = build_file_name(name);
    std::ranges::replace(path, '\\', '/');
    return path;
}

}  // namespace

int thr_drl_init() {
    initialised = true;
    return 0;
}

void thr_drl_fini() {}

int is_thr_loaded() {
    return initialised;
}

THR_DRL_HANDLE thr_drl_load(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    const std::string file_name = build_path(name);
    std::string reason;
    THR_DRL_HANDLE library = 0;
    if (const THR_DRL_LOAD_FUNC load = replacement_load) {
        errno = 0;
        library = load(file_name.c_str());
        reason = thr_get_os_error_text(errno, "");
    } else {
        library = thr_library_open(file_name, reason);
        if (const THR_LOAD_SYMBOLS_FUNC load_symbols = load_symbols_func) {
            load_symbols(library, file_name.c_str());
        }
    }
    if (library == 0) {
        record_error("Cannot load library ", file_name, reason);
    }
    return library;
}

int thr_drl_unload(THR_DRL_HANDLE library) {
    if (library == 0 || library == RESERVED_HANDLE) {
        return 0;
    }
    const THR_DRL_UNLOAD_FUNC unload = replacement_unload;
    return unload != nullptr ? unload(library) : thr_library_close(library);
}

void* thr_drl_find_function(THR_DRL_HANDLE library, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    std::string reason;
    void* const function = thr_library_find_symbol(library, name, reason);
    if (function == nullptr) {
        record_error("Cannot find function ", name, reason);
    }
    return function;
}

int thr_drl_is_loaded(const char* name) {
    return name != nullptr && thr_library_is_mapped(build_path(name));
}

int thr_drl_is_loadable(const char* name) {
    return name != nullptr && thr_library_exists(build_path(name));
}

void thr_drl_construct_library_name(char* destination, size_t max_length, const char* name) {
    if (name == nullptr) {
        return;
    }
    if (const std::string file_name = build_file_name(name); file_name.size() <= max_length) {
        std::memcpy(destination, file_name.c_str(), file_name.size() + 1);
    }
}

const char* thr_drl_get_error() {
    return last_error_text(&LOADER_ERROR::text);
}

const char* thr_drl_get_error_data() {
    return last_error_text(&LOADER_ERROR::data);
}

const char* thr_drl_get_system_error() {
    return last_error_text(&LOADER_ERROR::system_text);
}

void thr_drl_register_funcs(THR_DRL_LOAD_FUNC load, THR_DRL_UNLOAD_FUNC unload) {
    replacement_load = load;
    replacement_unload = unload;
}

void thr_set_load_symbols_func(THR_LOAD_SYMBOLS_FUNC load_symbols) {
    load_symbols_func = load_symbols;
}
