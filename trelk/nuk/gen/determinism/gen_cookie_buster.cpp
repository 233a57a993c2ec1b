#include "trelk/nuk/gen/determinism/gen_cookie_buster.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "trelk/h/gen_format_guard.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/determinism/internal/gen_cookie_event.h"
#include "trelk/nuk/gen/determinism/internal/gen_cookie_log.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/internal/gen_debug.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/thr/thr_diagnostics.h"

namespace GEN::COOKIE_BUSTER {
namespace {

enum COOKIE_BUSTER_MODE : uint32_t {
    COOKIE_BUSTER_MODE_LOG = 1,    // write the run log
    COOKIE_BUSTER_MODE_CHECK = 2,  // compare with the expected cookies
    COOKIE_BUSTER_MODE_WATCH = 4,  // raise an event at the watched ID
};

constexpr int NO_WATCH_ID = std::numeric_limits<int32_t>::max();
constexpr const char* FILE_PREFIX = "cookie_buster";
constexpr const char* TCL_CALLBACK_FILE = "cookie_buster_main.tcl";

// C callers may pass null for a text they do not have.
std::string text_or_empty(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

bool is_legal_name(const std::string& name) {
    return name.find(s_cookie_separator) == std::string::npos;
}

class GEN_EXTERN_C_COOKIE final : public COOKIE {
public:
    GEN_EXTERN_C_COOKIE(const COOKIE& cookie, void (*callback)(void*), void* user_data)
        : COOKIE(cookie), m_callback(callback), m_user_data(user_data) {}

    void operator()() const override {
        if (m_callback != nullptr) {
            m_callback(m_user_data);
        }
    }

private:
    void (*m_callback)(void*);
    void* m_user_data;
};

// What is expected of every ID beyond the end of the earlier run's log.
class GEN_END_LOG_COOKIE final : public COOKIE {
public:
    GEN_END_LOG_COOKIE() : COOKIE("gen", "end_log", "This cookie represents past the end of the log file.", 0) {}
};

const GEN_END_LOG_COOKIE s_end_log_cookie;

// The checker. Its settings are read, and its mode is fixed, when the first cookie is logged.
class GEN_COOKIE_BUSTER_IMPL {
public:
    bool log(const COOKIE& cookie);

private:
    static std::string file_stem();
    static std::string log_file_name() { return file_stem() + ".log"; }
    static std::string report_file_name() { return file_stem() + ".rpt"; }

    bool has_mode(uint32_t modes) const { return (m_mode & modes) != 0; }

    void init();
    void read_event_settings();
    bool read_expected(const std::string& filename);
    void write_log_line(const COOKIE& cookie);

    bool check(const COOKIE& cookie);
    void on_event(const GEN_COOKIE_EVENT& event);
    void write_event(const GEN_COOKIE_EVENT& event);
    void run_tcl_callback() const;

    uint32_t m_mode = 0;
    std::vector<COOKIE> m_expected;  // by ID
    std::vystra_ofstream m_log_stream;
    std::vystra_ofstream m_report_stream;
    uint64_t m_next_id = 0;
    bool m_initialised = false;

    bool m_silent = false;
    bool m_tcl_callback = false;
    bool m_virtual_callback = false;
    bool m_breakpoint = false;
    bool m_first_divergence_only = true;
    bool m_die_on_divergence = false;
    bool m_die_on_watch = false;
    int64_t m_watch_id = 0;
};

GEN_COOKIE_BUSTER_IMPL s_checker;

bool GEN_COOKIE_BUSTER_IMPL::log(const COOKIE& cookie) {
    if (!m_initialised) {
        init();
    }
    if (!m_silent) {
        gen_debug("COOKIE_BUSTER(%zu,%s)", m_next_id, cookie.string().c_str());
    }
    if (has_mode(COOKIE_BUSTER_MODE_LOG)) {
        write_log_line(cookie);
    }
    const bool raised_event = has_mode(COOKIE_BUSTER_MODE_CHECK | COOKIE_BUSTER_MODE_WATCH) && check(cookie);
    ++m_next_id;
    return raised_event;
}

std::string GEN_COOKIE_BUSTER_IMPL::file_stem() {
    return std::string(FILE_PREFIX) + "_" + FIO_PATH(gen_get_executable_filename()).base();
}

void GEN_COOKIE_BUSTER_IMPL::init() {
    m_initialised = true;
    const bool enabled = mem_cfg_is_on("gen_cookie_buster", false);
    m_silent = mem_cfg_is_on("gen_cookie_buster_silent", false);
    if (!enabled) {
        return;
    }
    read_event_settings();
    if (m_watch_id != NO_WATCH_ID) {
        m_mode |= COOKIE_BUSTER_MODE_WATCH;
    }
    if (read_expected(log_file_name())) {
        m_mode |= COOKIE_BUSTER_MODE_CHECK;
        FIO_FILE_SYSTEM::remove_if_exists(report_file_name());
        if (!mem_cfg_is_on("gen_cookie_buster_overwrite_log", false)) {
            return;
        }
    }
    m_mode |= COOKIE_BUSTER_MODE_LOG;
    FIO_FILE_SYSTEM::remove_if_exists(log_file_name());
}

void GEN_COOKIE_BUSTER_IMPL::read_event_settings() {
    m_watch_id = mem_cfg_get_int_value("gen_cookie_buster_watch_id", NO_WATCH_ID);
    m_die_on_divergence = mem_cfg_is_on("gen_cookie_buster_die_on_divergence", true);
    m_die_on_watch = mem_cfg_is_on("gen_cookie_buster_die_on_watch", true);
    m_virtual_callback = mem_cfg_is_on("gen_cookie_buster_virtual_callback", true);
    m_tcl_callback = mem_cfg_is_on("gen_cookie_buster_tcl_callback", true);
    m_breakpoint = mem_cfg_is_on("gen_cookie_buster_breakpoint", false);
    m_first_divergence_only = mem_cfg_is_on("gen_cookie_buster_act_on_first_divergence_only", true);
}

bool GEN_COOKIE_BUSTER_IMPL::read_expected(const std::string& filename) {
    GEN_CHECK(!filename.empty());
    std::vystra_ifstream file(filename);
    const bool opened = file.good();
    m_expected = read_cookie_log(file);
    if (!m_silent) {
        gen_debug("C o o k i e Buster: read=%s, %s", filename.c_str(), opened ? "success" : "fail");
    }
    return opened;
}

void GEN_COOKIE_BUSTER_IMPL::write_log_line(const COOKIE& cookie) {
    if (!m_log_stream.is_open()) {
        m_log_stream.open(log_file_name());
    }
    m_log_stream << cookie.string() << std::endl;
}

bool GEN_COOKIE_BUSTER_IMPL::check(const COOKIE& cookie) {
    const bool past_end = m_next_id >= m_expected.size();
    const COOKIE& end_of_log = s_end_log_cookie;
    const GEN_COOKIE_EVENT event = {.id = m_next_id,
                                    .logged = cookie,
                                    .expected = past_end ? end_of_log : m_expected[m_next_id],
                                    .watched = m_next_id == static_cast<uint64_t>(m_watch_id),
                                    .past_end = past_end};
    const bool diverges = has_mode(COOKIE_BUSTER_MODE_CHECK) && !event.matches();
    if (!diverges && !(has_mode(COOKIE_BUSTER_MODE_WATCH) && event.watched)) {
        return false;
    }
    on_event(event);
    if (m_first_divergence_only) {
        m_mode &= COOKIE_BUSTER_MODE_LOG;
    }
    return true;
}

void GEN_COOKIE_BUSTER_IMPL::on_event(const GEN_COOKIE_EVENT& event) {
    write_event(event);
    if (m_breakpoint) {
        thr_debug_break();
    }
    if (m_virtual_callback) {
        event.logged();
    }
    if (m_tcl_callback) {
        run_tcl_callback();
    }
    if (!event.matches() && m_die_on_divergence) {
        GEN_FAIL(gen_format_guard("COOKIE_BUSTER: Divergence Detected. ID = %zu, Expected = (%s) Actual = (%s)",
                                  event.id, event.expected.string(), event.logged.string())
                     .c_str());
    }
    if (event.watched && m_die_on_watch) {
        GEN_FAIL("COOKIE_BUSTER: Watch Cookie Detected");
    }
}

void GEN_COOKIE_BUSTER_IMPL::write_event(const GEN_COOKIE_EVENT& event) {
    if (!m_report_stream.is_open()) {
        m_report_stream.open(report_file_name());
    }
    for (const std::string& line : event.lines()) {
        if (!m_silent) {
            gen_debug("%s", line.c_str());
        }
        m_report_stream << line << std::endl;
    }
}

void GEN_COOKIE_BUSTER_IMPL::run_tcl_callback() const {
    if (FIO_FILE_SYSTEM::exists(TCL_CALLBACK_FILE)) {
        mem_ytcl_run_internal_tcl_cmd((std::string("source ") + TCL_CALLBACK_FILE).c_str());
    } else if (!m_silent) {
        gen_debug("TCL callback file: %s does not exist.", TCL_CALLBACK_FILE);
    }
}

}  // namespace

COOKIE::COOKIE(const char* module, const char* name, const char* description, unsigned long long hash)
    : COOKIE(text_or_empty(module), text_or_empty(name), text_or_empty(description), hash) {}

COOKIE::COOKIE(const std::string& module, const std::string& name, const std::string& description,
               unsigned long long hash)
    : m_module(module), m_name(name), m_description(description), m_hash(hash) {
    GEN_CHECK(is_legal_name(name));
}

COOKIE::~COOKIE() = default;

void COOKIE::operator()() const {}

void COOKIE::log() const {
    COOKIE_BUSTER::log(*this);
}

bool log(const COOKIE& cookie) {
    return s_checker.log(cookie);
}

bool log(const char* module, const char* name, const char* description, unsigned long long hash) {
    return log(COOKIE(module, name, description, hash));
}

}  // namespace GEN::COOKIE_BUSTER

bool gen_cookie_buster_log_cookie(const char* module, const char* name, const char* description,
                                  unsigned long long hash, void (*callback)(void*), void* user_data) {
    using namespace GEN::COOKIE_BUSTER;
    return log(GEN_EXTERN_C_COOKIE(COOKIE(module, name, description, hash), callback, user_data));
}
