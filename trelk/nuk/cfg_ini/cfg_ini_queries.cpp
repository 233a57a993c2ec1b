// The queries and setters of cfg_ini_reader.h and cfg_ini_dyn.h.
#include <algorithm>
#include <atomic>
#include <type_traits>

#include "trelk/nuk/cfg_ini/cfg_ini_dyn.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_debug.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

constexpr int DEFAULT_DEBUG_LEVEL = 2;

struct DEBUG_ANSWERS {
    bool debug_msg = false;
    bool per_subsystem = false;
    int level = 0;
};

template <typename T>
std::optional<T> query(const char* name, std::optional<T> CFG_INI_ENTRY::*reading) {
    const CFG_INI_LOCK lock;
    CFG_INI_ENTRY& entry = cfg_store_look_up(name);
    return entry.use(entry.*reading);
}

std::string query_text(const char* name) {
    const CFG_INI_LOCK lock;
    CFG_INI_ENTRY& entry = cfg_store_look_up(name);
    entry.used = true;
    return entry.value;
}

std::optional<double> query_floating(const char* name) {
    std::string text;
    CFG_FLOATING_READING reading{};
    {
        const CFG_INI_LOCK lock;
        CFG_INI_ENTRY& entry = cfg_store_look_up(name);
        if (entry.value.empty()) {
            return std::nullopt;
        }
        text = entry.value;
        reading = cfg_parse_double(text);
        entry.used = entry.used || reading.complete;
    }
    if (!reading.complete) {
        cfg_ini_debug("Couldn't parse ini setting %s=(%s) as a floating point value", name, text.c_str());
    }
    return reading.value;
}

template <typename T>
void store_if_wanted(T* out, T value) {
    if (out != nullptr) {
        *out = value;
    }
}

}  // namespace

namespace CFG_INI_DETAIL {

std::optional<bool> cfg_read_as(const std::string& name, bool*) {
    return query(name.c_str(), &CFG_INI_ENTRY::bool_value);
}

std::optional<int> cfg_read_as(const std::string& name, int*) {
    return query(name.c_str(), &CFG_INI_ENTRY::int_value);
}

std::optional<float> cfg_read_as(const std::string& name, float*) {
    return std::optional<float>(query_floating(name.c_str()));
}

std::optional<double> cfg_read_as(const std::string& name, double*) {
    return std::optional<double>(query_floating(name.c_str()));
}

std::optional<std::string> cfg_read_as(const std::string& name, std::string*) {
    std::string text = query_text(name.c_str());
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace CFG_INI_DETAIL

VYSTRA_BOOL cfg_is_on(const std::string& name) {
    if (const std::optional<bool> reading = query(name.c_str(), &CFG_INI_ENTRY::bool_value)) {
        return *reading;
    }
    const std::optional<CFG_INI_VAR_ENUM> known_switch = cfg_get_ini_var_enum_from_string(name.c_str());
    return known_switch && cfg_get_default_value(*known_switch) == "on";
}

VYSTRA_BOOL cfg_is_on(const std::string& name, bool default_value) {
    return query(name.c_str(), &CFG_INI_ENTRY::bool_value).value_or(default_value);
}

int cfg_get_int_value(const std::string& name, int default_value) {
    return query(name.c_str(), &CFG_INI_ENTRY::int_value).value_or(default_value);
}

unsigned cfg_get_uint_value(const std::string& name, unsigned default_value) {
    return query(name.c_str(), &CFG_INI_ENTRY::uint_value).value_or(default_value);
}

double cfg_get_double_value(const std::string& name, double default_value) {
    return query_floating(name.c_str()).value_or(default_value);
}

float cfg_get_float_value(const std::string& name, double default_value) {
    return static_cast<float>(cfg_get_double_value(name, default_value));
}

std::string cfg_get_value(const std::string& name) {
    return query_text(name.c_str());
}

void cfg_check_debug_ini_values(bool* debug_msg, bool* per_subsystem, int* level) {
    // Every debug call of every library comes here, so the usual case takes no lock.
    static constinit std::atomic<DEBUG_ANSWERS> answers;
    if (cfg_store_needs_debug_recheck()) {
        const CFG_INI_LOCK lock;
        answers = {cfg_is_on("debug_msg"), cfg_is_on("msg_debug_per_subsystem"),
                   cfg_get_int_value("debug_msg_level", DEFAULT_DEBUG_LEVEL)};
        cfg_store_clear_debug_recheck();
    }
    const DEBUG_ANSWERS cached = answers;
    store_if_wanted(debug_msg, cached.debug_msg);
    store_if_wanted(per_subsystem, cached.per_subsystem);
    store_if_wanted(level, cached.level);
}

void cfg_set_value(const std::string& name, const std::string& value) {
    const CFG_INI_LOCK lock;
    cfg_store_set(name, value, CFG_INI_ORIGIN::PLAIN);
}

void cfg_set_on(const std::string& name) {
    cfg_set_value(name, "on");
}

void cfg_set_off(const std::string& name) {
    cfg_set_value(name, "off");
}

void cfg_set_int_value(const std::string& name, int value) {
    cfg_set_value(name, std::to_string(value));
}

void cfg_set_int_value(const char* name, int value) {
    cfg_set_int_value(std::string(name), value);
}

// A null name, which only C callers can pass, names no variable.
bool cfg_dyn_is_on(const char* name, bool default_value) {
    if (name == nullptr) {
        return default_value;
    }
    return query(name, &CFG_INI_ENTRY::bool_value).value_or(default_value);
}

void cfg_dyn_get_int_value(const char* name, int* out, int default_value) {
    if (out != nullptr) {
        *out = name == nullptr ? default_value : query(name, &CFG_INI_ENTRY::int_value).value_or(default_value);
    }
}

void cfg_dyn_get_value(const char* name, std::string* out) {
    if (out != nullptr) {
        *out = name == nullptr ? std::string() : query_text(name);
    }
}

int cfg_ini_get_value_for_throv(void*, const char** args, char* buffer, unsigned size) {
    if (gen_is_empty_string(args[0])) {
        return -1;
    }
    const std::string text = query_text(args[0]);
    if (text.size() >= size) {
        return static_cast<int>(text.size());
    }
    std::copy_n(text.c_str(), text.size() + 1, buffer);
    return 0;
}
