#include "trelk/nuk/pdb/internal/pdb_library.h"

#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/pdb_test_hooks.h"

namespace {

class REPORT_STREAM {
public:
    REPORT_STREAM() : m_enabled(cfg_is_on("pdb_enable_reporting", false)) {
        if (const std::string name = cfg_get_value("pdb_reporting_filename"); !name.empty()) {
            m_file.emplace(name);
        }
    }

    void report_read(const std::string& path) {
        if (m_enabled) {
            const std::lock_guard lock(m_mutex);
            (m_file ? *m_file : std::cout) << "READ: " << path << std::endl;
        }
    }

private:
    const bool m_enabled;
    std::mutex m_mutex;
    std::optional<std::vystra_ofstream> m_file;
};

REPORT_STREAM s_report_stream;
std::atomic<bool> s_bad_core_signature = false;
std::atomic<bool> s_exit_check_disabled = false;

}  // namespace

void pdb_report_read(const std::string& path) {
    s_report_stream.report_read(path);
}

void pdb_force_bad_core_signature_for_testing(bool on) {
    s_bad_core_signature = on;
}

bool pdb_bad_core_signature_is_forced() {
    return s_bad_core_signature;
}

void pdb_disable_device_exit_check_for_testing() {
    s_exit_check_disabled = true;
}

void pdb_check_device_exit(bool finalised) {
    PDB_CHECK_TEXT(finalised || s_exit_check_disabled || std::uncaught_exceptions() > 0,
                   "PDB device not finalised prior to destruction!");
}
