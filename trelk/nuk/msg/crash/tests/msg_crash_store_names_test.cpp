// What a crash report keeps when its file is reached by other names or belongs to another user.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;

constexpr char REPORT[] = "cr_ie_info.json";

MSG_CRASH_REPORT_MANAGER& manager() {
    return *MSG_CRASH_REPORT_MANAGER::get_crash_report_manager();
}

// The report goes to the current directory, so the writer goes where the name leads.
void write_report_at(const std::string& name, const std::string& message) {
    const fs::path back = fs::current_path();
    fs::current_path(fs::path(name).parent_path());
    manager().write_internal_error_json_file(message.c_str(), "file.cpp", "7", "stack", "MSG");
    fs::current_path(back);
}

TEST(CrashStoreNames, TheReportKeepsItsNamesAndOwners) {
    manager().initialize_crash_report();
    manager().enable_crash_reporter(true);
    manager().set_crash_report_generation(true);
    const STORE_FIGURES figures = try_names_and_owners({
        .file = REPORT,
        .save = [](const std::string& name, const std::string& value) { return write_report_at(name, value), true; },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
        .reports = false,  // a process on its way down tells nobody
        .namings = every_file_naming_but(FILE_NAMING::STANDARD_OUTPUT),
    });
    std::printf("%s\n", figures.summary("crash report names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
    // Both switches start off.
    manager().enable_crash_reporter(false);
    manager().set_crash_report_generation(false);
}

}  // namespace
