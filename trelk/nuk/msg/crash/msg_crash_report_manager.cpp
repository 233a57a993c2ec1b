#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

#include <array>
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/machine/gen_machine.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/crash/internal/msg_report_files.h"
#include "trelk/nuk/ver/ver_build.h"

using nlohmann::json;

namespace {

constexpr size_t MAX_FACT_LENGTH = 10000;
constexpr size_t FACT_BUFFER_SIZE = 10016;

enum FACT { PLATFORM, OS_NAME, OS_VERSION, EXECUTABLE, BITS, VERSION, BUILD, EDITION, FACT_COUNT };

struct FACT_SOURCE {
    const char* group;
    const char* key;
    std::string (*query)();
};

std::string platform() {
    std::string name;
    GEN_MACHINE_INFO::get_platform_name_with_arch(&name);
    return name;
}

std::string edition() {
    const char* name = ver_get_install_type_string();
    return name != nullptr ? name : "";
}

constexpr FACT_SOURCE FACTS[FACT_COUNT] = {
    {"system", "platform", platform},
    {"system", "os_name", GEN_MACHINE_INFO::get_os_name},
    {"system", "os_version", GEN_MACHINE_INFO::get_os_version},
    {"error", "executable", gen_get_executable_filename},
    {"brenvox", "brenvox_bits", [] { return std::string("64"); }},
    {"brenvox", "version", ver_get_version_with_minor},
    {"brenvox", "build", ver_get_build_number},
    {"brenvox", "edition", edition},
};

constinit char g_fact_texts[FACT_COUNT][FACT_BUFFER_SIZE] = {};

// Throws, before it changes anything, when a fact is missing or no text.
void publish_facts(const json& report) {
    std::array<std::string, FACT_COUNT> texts;
    for (size_t fact = 0; fact < FACT_COUNT; ++fact) {
        report.at(FACTS[fact].group).at(FACTS[fact].key).get_to(texts[fact]);
    }
    for (size_t fact = 0; fact < FACT_COUNT; ++fact) {
        const std::string_view text = err_utf8_prefix(texts[fact], MAX_FACT_LENGTH);
        g_fact_texts[fact][text.copy(g_fact_texts[fact], MAX_FACT_LENGTH)] = '\0';
    }
}

// Empty when there is no directory for it.
std::string report_path() {
    const std::string directory = msg_report_directory();
    return directory.empty() ? directory : directory + "cr_ie_info.json";
}

std::string read_joined_lines(const std::string& path) {
    std::vystra_ifstream file(path);
    std::string text;
    for (std::string line; gen_getline(&file, &line);) {
        text += line;
    }
    return text;
}

void write_report(const json& report) {
    if (const std::string path = report_path(); !path.empty()) {
        const std::string text = report.dump(-1, ' ', false, json::error_handler_t::replace);
        static_cast<void>(msg_replace_report_file(path, text));  // a crashing process can do no more
    }
}

const char* or_unknown(const char* text) {
    return text != nullptr && *text != '\0' ? text : "unknown";
}

}  // namespace

struct MSG_CRASH_REPORT_MANAGER::STATE {
    json report;
    std::atomic<bool> generates = false;
    std::atomic<bool> is_from_ipc = false;
    std::atomic<bool> reporter_is_enabled = false;
};

MSG_CRASH_REPORT_MANAGER::MSG_CRASH_REPORT_MANAGER() : m_state(std::make_unique<STATE>()) {}

MSG_CRASH_REPORT_MANAGER::~MSG_CRASH_REPORT_MANAGER() = default;

MSG_CRASH_REPORT_MANAGER* MSG_CRASH_REPORT_MANAGER::get_crash_report_manager() {
    static BRENVOX_NO_DESTRUCTOR<MSG_CRASH_REPORT_MANAGER> crash_report_manager;
    return crash_report_manager.get();
}

void MSG_CRASH_REPORT_MANAGER::initialize_crash_report() {
    json report;
    for (const FACT_SOURCE& fact : FACTS) {
        report[fact.group][fact.key] = fact.query();
    }
    report["error"]["comment"] = "not_applicable";
    publish_facts(report);
    m_state->report = std::move(report);
}

bool MSG_CRASH_REPORT_MANAGER::build_json_object_from_crash_report() {
    const std::string path = report_path();
    if (path.empty() || !FIO_FILE_SYSTEM::exists(path)) {
        return false;
    }
    try {
        json report = json::parse(read_joined_lines(path));
        publish_facts(report);
        m_state->report = std::move(report);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

void MSG_CRASH_REPORT_MANAGER::write_internal_error_json_file(const char* error_message, const char* source_file,
                                                              const char* line, const char* stack_trace,
                                                              const char* sub_system) {
    if (!m_state->generates || !m_state->reporter_is_enabled || report_path().empty()) {
        return;
    }
    json& error = m_state->report["error"];
    error["error_message"] = error_message != nullptr ? error_message : "";
    error["source_file"] = or_unknown(source_file);
    error["line"] = line != nullptr ? line : "";
    error["stack_trace"] = or_unknown(stack_trace);
    error["subsystem"] = or_unknown(sub_system);
    write_report(m_state->report);
}

void MSG_CRASH_REPORT_MANAGER::set_crash_comment(const char* comment) {
    if (comment != nullptr) {
        m_state->report["error"]["comment"] = comment;
    }
}

void MSG_CRASH_REPORT_MANAGER::update_comment_and_send_crash_report(const char* comment) {
    set_crash_comment(comment);
    write_report(m_state->report);
    initialize_crash_report();
}

void MSG_CRASH_REPORT_MANAGER::remove_crash_report() {
    if (const std::string path = report_path(); !path.empty()) {
        FIO_FILE_SYSTEM::remove_if_exists(path);
    }
    initialize_crash_report();
}

void MSG_CRASH_REPORT_MANAGER::search_and_send_crash_report() {}

void MSG_CRASH_REPORT_MANAGER::set_crash_report_generation(bool generate) {
    m_state->generates = generate;
}

void MSG_CRASH_REPORT_MANAGER::set_crash_report_flags() {
    if (cfg_user_ini_is_on(SEND_CRASH_REPORT, true)) {
        m_state->generates = true;
    }
}

void MSG_CRASH_REPORT_MANAGER::enable_crash_reporter(bool enable) {
    m_state->reporter_is_enabled = enable;
}

bool MSG_CRASH_REPORT_MANAGER::crash_reporter_is_enabled() const {
    return m_state->reporter_is_enabled;
}

void MSG_CRASH_REPORT_MANAGER::set_crash_from_ipc(bool from_ipc) {
    m_state->is_from_ipc = from_ipc;
}

bool MSG_CRASH_REPORT_MANAGER::get_crash_from_ipc() const {
    return m_state->is_from_ipc;
}

const char* MSG_CRASH_REPORT_MANAGER::get_platform() const {
    return g_fact_texts[PLATFORM];
}

const char* MSG_CRASH_REPORT_MANAGER::get_os_name() const {
    return g_fact_texts[OS_NAME];
}

const char* MSG_CRASH_REPORT_MANAGER::get_os_version() const {
    return g_fact_texts[OS_VERSION];
}

const char* MSG_CRASH_REPORT_MANAGER::get_executable() const {
    return g_fact_texts[EXECUTABLE];
}

const char* MSG_CRASH_REPORT_MANAGER::get_brenvox_bits() const {
    return g_fact_texts[BITS];
}

const char* MSG_CRASH_REPORT_MANAGER::get_brenvox_version() const {
    return g_fact_texts[VERSION];
}

const char* MSG_CRASH_REPORT_MANAGER::get_brenvox_build() const {
    return g_fact_texts[BUILD];
}

const char* MSG_CRASH_REPORT_MANAGER::get_brenvox_edition() const {
    return g_fact_texts[EDITION];
}

bool msg_crash_reporter_is_enabled() {
    return MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->crash_reporter_is_enabled();
}
