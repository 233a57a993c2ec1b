#include "trelk/nuk/cfg_ini/cfg_ini_modes.h"

#include <atomic>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_debug.h"
#include "trelk/nuk/cfg_ini/internal/cfg_ini_store.h"

namespace {

// A switch that is read once. The INI mutex decides who reads it: the guard of a function-local static would be a
// second lock, which a callback asking for a mode would take in the opposite order.
class CACHED_SWITCH {
public:
    constexpr explicit CACHED_SWITCH(const char* name, const char* message_when_on = nullptr)
        : m_name(name), m_message_when_on(message_when_on) {}

    bool is_on() {
        if (!m_known && read_first() && m_on && m_message_when_on != nullptr) {
            cfg_ini_debug("%s", m_message_when_on);
        }
        return m_on;
    }

private:
    // False when another thread got there first.
    bool read_first() {
        const CFG_INI_LOCK lock;
        if (m_known) {
            return false;
        }
        m_on = cfg_is_on(m_name);
        m_known = true;
        return true;
    }

    const char* m_name;
    const char* m_message_when_on;
    bool m_on = false;
    std::atomic<bool> m_known = false;
};

constinit CACHED_SWITCH benchmarking("enable_benchmarking_mode", "Benchmarking Mode Enabled");
constinit CACHED_SWITCH jtag_server("jtag_server_mode");
constinit CACHED_SWITCH jtag_auto_config("jtag_auto_config");
constinit CACHED_SWITCH zexe_disabled("disable_zexe_mode");
constinit CACHED_SWITCH zexe_cmd_disabled("disable_zexe_cmd_mode");
constinit CACHED_SWITCH zexe_rpt_disabled("disable_zexe_rpt_mode");

constinit std::atomic<bool> zexe_forced_off = false;
constinit std::atomic<bool> zexe_ini_applied = false;

}  // namespace

bool cfg_is_benchmarking_mode() {
    return benchmarking.is_on();
}

bool cfg_is_jtag_server_mode() {
    return jtag_server.is_on();
}

bool cfg_jtag_auto_config() {
    return jtag_auto_config.is_on();
}

bool cfg_is_zexe_mode() {
    return !zexe_disabled.is_on() && !zexe_forced_off;
}

bool cfg_is_zexe_cmd_mode() {
    return !zexe_cmd_disabled.is_on() && !zexe_forced_off;
}

bool cfg_is_zexe_rpt_mode() {
    return !zexe_rpt_disabled.is_on() && !zexe_forced_off;
}

void cfg_force_zexe_mode_off() {
    zexe_forced_off = true;
}

void cfg_zexe_ini_applied() {
    zexe_ini_applied = true;
}

bool cfg_is_zexe_ini_applied() {
    return zexe_ini_applied;
}
