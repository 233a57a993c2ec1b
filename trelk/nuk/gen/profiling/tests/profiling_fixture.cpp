#include "trelk/nuk/gen/profiling/tests/profiling_fixture.h"

#include <clocale>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "trelk/nuk/gen/time/tests/cpu_work.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

bool s_is_release_branch = true;
std::mutex s_messages_mutex;
std::string s_messages;

[[gnu::format(printf, 2, 0)]] bool collect_message(const char* tag, const char* format, va_list arguments) {
    std::string text;
    stl_vsprintf(&text, format, arguments);
    const std::lock_guard lock(s_messages_mutex);
    s_messages += std::string(tag) + ": " + text + "\n";
    return true;
}

}  // namespace

// The dynamic linker prefers this definition to the version library's.
bool ver_is_release_branch() {
    return s_is_release_branch;
}

PROFILING_FIXTURE::PROFILING_FIXTURE() : m_locale(std::setlocale(LC_ALL, nullptr)) {
    s_messages.clear();
    mem_set_msg_local_vdebug_callback(collect_message);
    mem_set_msg_local_vinfo_callback(collect_message);
}

PROFILING_FIXTURE::~PROFILING_FIXTURE() {
    // A test that failed, or that looked at the bins while they were open, may leave profiling going. In a customer
    // build a finish without a start does nothing.
    s_is_release_branch = true;
    GEN_PROFILE_BINS::force_finalize("app");
    GEN_PROFILE_BINS::set_process_log_suffix("");
    std::setlocale(LC_ALL, m_locale.c_str());
    mem_set_msg_local_vdebug_callback(nullptr);
    mem_set_msg_local_vinfo_callback(nullptr);
}

void PROFILING_FIXTURE::start(std::initializer_list<const char*> switches) {
    for (const char* name : switches) {
        setenv(name, "on", 1);
    }
    GEN_PROFILE_BINS::initialize("app", true, false);
}

void PROFILING_FIXTURE::pretend_development_build() {
    s_is_release_branch = false;
}

const GEN_PROFILE_BIN* PROFILING_FIXTURE::visit(const char* name, unsigned flags, const char* tag) {
    return GEN_PROFILER("T", name, flags, tag).bin();
}

void PROFILING_FIXTURE::burn_cpu(std::chrono::milliseconds duration) {
    burn_cpu_usec(std::chrono::microseconds(duration).count());
}

std::string PROFILING_FIXTURE::path_of(const GEN_PROFILE_BIN* bin) {
    std::string path = "(null)";
    if (bin != nullptr) {
        bin->get_name(path);
    }
    return path;
}

std::string PROFILING_FIXTURE::messages() {
    return s_messages;
}

std::vector<PROFILING_FIXTURE::ROW> PROFILING_FIXTURE::read_report(const std::string& file) {
    std::istringstream report(brenvox_testing::read_file(file));
    std::vector<ROW> rows;
    for (std::string line; std::getline(report, line);) {
        ROW row{};
        if (std::istringstream(line) >> row.count >> row.cpu >> row.wc) {
            row.path = line.substr(line.rfind('\t') + 1);
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<std::string> PROFILING_FIXTURE::outline(const std::string& file) {
    std::vector<std::string> lines;
    for (const ROW& row : read_report(file)) {
        lines.push_back(std::to_string(row.count) + " " + row.path);
    }
    return lines;
}
