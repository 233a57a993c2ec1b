#include "trelk/nuk/gen/machine/gen_meminfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/files.h"
#include "testing/saved_environment.h"

namespace {

using testing::ContainsRegex;
using testing::Not;

std::string report(const char* name, const char* stage) {
    setenv("debug_msg", "on", 1);
    testing::internal::CaptureStdout();
    gen_meminfo_report_dll_usage(name, stage);
    return testing::internal::GetCapturedStdout();
}

TEST(Meminfo, EachSwitchAddsItsLines) {
    const brenvox_testing::SAVED_ENVIRONMENT environment;
    const std::string size = std::to_string(std::filesystem::file_size(brenvox_testing::staged_file("libnuk_gen.so")));
    setenv("list_dll_details", "on", 1);
    EXPECT_EQ(report("tool", nullptr), "");

    setenv("profile_dll_usage", "on", 1);
    const std::string libraries = report("a_long_program_name", nullptr);
    EXPECT_THAT(libraries, ContainsRegex("LOADED: libnuk_gen.so +" + size + "\n"));
    EXPECT_THAT(libraries,
                ContainsRegex(R"(a_long_pro start DLL usage\(bytes\): Loaded [1-9][0-9]+ Not Loaded [0-9]+)"));
    EXPECT_THAT(libraries, Not(ContainsRegex("memory usage")));

    unsetenv("list_dll_details");
    setenv("report_modules_flow", "on", 1);
    const std::string memory = report("tool", "end");
    EXPECT_THAT(memory, Not(ContainsRegex("LOADED")));
    EXPECT_THAT(
        memory,
        ContainsRegex(R"(tool {7}end at .{24} memory usage\(bytes\): transient [0-9]+ WS [1-9][0-9]+ WS Peak [1-9])"));
}

}  // namespace
