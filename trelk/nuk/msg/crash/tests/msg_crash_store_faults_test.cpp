// What the crash report survives: any single failing step of its writing, and a writer killed at any moment.

#include <gtest/gtest.h>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

namespace {

using namespace brenvox_testing;

constexpr char REPORT[] = "cr_ie_info.json";

MSG_CRASH_REPORT_MANAGER& manager() {
    return *MSG_CRASH_REPORT_MANAGER::get_crash_report_manager();
}

void write_report(const std::string& message) {
    manager().write_internal_error_json_file(message.c_str(), "file.cpp", "7", "stack", "MSG");
}

class CrashStoreFaults : public testing::Test {
    void SetUp() override {
        manager().initialize_crash_report();
        manager().enable_crash_reporter(true);
        manager().set_crash_report_generation(true);
    }
    // Both switches start off.
    void TearDown() override {
        manager().enable_crash_reporter(false);
        manager().set_crash_report_generation(false);
    }
};

// The report is written by a process on its way down, which can tell nobody of a failure.
TEST_F(CrashStoreFaults, TheReportSurvivesAFaultAtEveryStep) {
    const STORE_FIGURES figures = walk_faults({
        .put_old = [] { write_report("earlier"); },
        .save = [] { return write_report(std::string(100000, 'n')), false; },
        .read = [] { return read_file(REPORT); },
        .reports = false,
    });
    std::printf("%s\n", figures.summary("crash report").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

TEST_F(CrashStoreFaults, AKilledWriterLeavesTheOldOrTheNewReport) {
    const std::string messages[] = {std::string(4 << 20, 'o'), std::string(4 << 20, 'n')};
    // Each round starts from the bytes of the first old report, copied back: a save of its own would only double the
    // time of a round, which under the sanitizers runs to seconds.
    std::string old_report;
    const STORE_FIGURES figures = kill_saves({
        .put_old =
            [&] {
                if (old_report.empty()) {
                    write_report(messages[0]);
                    old_report = read_file(REPORT);
                } else {
                    write_file(REPORT, old_report);
                }
            },
        .save = [&](bool next) { write_report(messages[next ? 1 : 0]); },
        .read =
            [] {
                const bool read = manager().build_json_object_from_crash_report();
                return read ? std::string(manager().get_executable()) + read_file(REPORT) : "unreadable";
            },
    });
    std::printf("%s\n", figures.summary("crash report killed").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
