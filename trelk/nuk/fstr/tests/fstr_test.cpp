#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/fstr/fstr_executable.h"
#include "trelk/nuk/fstr/fstr_flow.h"

namespace {

using namespace brenvox_testing;

std::vector<FSTR_EXECUTABLE_ENUM> all_executables() {
    return {fstr_begin_const_iter_for_fstr_executable_enum(), fstr_end_const_iter_for_fstr_executable_enum()};
}

std::vector<FSTR_FLOW_ENUM> all_flows() {
    return {fstr_begin_const_iter_for_fstr_flow_enum(), fstr_end_const_iter_for_fstr_flow_enum()};
}

template <typename TRAIT, typename ENUM>
std::vector<long> rows_per_trait(const std::vector<ENUM>& values, int trait_count) {
    std::vector<long> counts;
    for (int trait = 1; trait <= trait_count; ++trait) {
        counts.push_back(
            std::ranges::count_if(values, [&](ENUM row) { return fstr_test_trait_of(row, TRAIT(trait)); }));
    }
    return counts;
}

TEST(FixedNames, TheTablesHaveTheirShape) {
    EXPECT_EQ(all_executables().size(), 89U);
    EXPECT_EQ(all_flows().size(), 118U);
    EXPECT_EQ(FSTR_EXECUTABLE_BRENVOX, 74);
    EXPECT_EQ(rows_per_trait<FSTR_EXECUTABLE_TRAIT_ENUM>(all_executables(), 4), (std::vector<long>{8, 20, 36, 54}));
    EXPECT_EQ(rows_per_trait<FSTR_FLOW_TRAIT_ENUM>(all_flows(), 11),
              (std::vector<long>{7, 8, 6, 7, 6, 21, 4, 6, 25, 17, 2}));

    const auto has_short_name = [](auto row) { return *fstr_get_short_app_name(row) != '\0'; };
    EXPECT_EQ(std::ranges::count_if(all_executables(), has_short_name), 47);
    EXPECT_EQ(std::ranges::count_if(all_flows(), has_short_name), 40);
}

// The message library finds an executable by searching a text for its application name.
TEST(FixedNames, NoApplicationNameLiesInsideAnother) {
    for (const FSTR_EXECUTABLE_ENUM outer : all_executables()) {
        const std::string name = fstr_get_app_name(outer);
        for (const FSTR_EXECUTABLE_ENUM inner : all_executables()) {
            EXPECT_TRUE(name == fstr_get_app_name(inner) || name.find(fstr_get_app_name(inner)) == std::string::npos);
        }
    }
}

TEST(FixedNames, UniqueNamesLeadBackToTheirRows) {
    for (const FSTR_EXECUTABLE_ENUM executable : all_executables()) {
        EXPECT_EQ(fstr_get_executable_enum_by_string(fstr_get_exe_name(executable)), executable);
        EXPECT_EQ(fstr_get_executable_enum_by_string(fstr_get_dbg_name(executable)), executable);
    }
    for (const FSTR_FLOW_ENUM flow : all_flows()) {
        EXPECT_EQ(fstr_get_flow_enum_by_string(fstr_get_dbg_name(flow)), flow);
    }
}

TEST(FixedNames, LookupTriesThreeSpellingsAndPrefersTheFirstRow) {
    const std::pair<const char*, int> cases[] = {
        {"Bvx_App_07", 7},
        {"app_07", 7},
        {"A07", 7},
        {"Design Application 07", 7},
        {"design application 07", 0},
        {"Tool 89", 89},
        {fstr_get_app_name(FSTR_EXECUTABLE_APP_52), 50},
        {"unknown", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(fstr_get_executable_enum_by_string(text), value) << testing::PrintToString(text);
        EXPECT_EQ(fstr_exists_executable_enum_by_string(text), value != 0);
    }
    EXPECT_EQ(fstr_get_flow_enum_by_string(FSTR_FLOW_ALIAS_NAME_FLOW_002), FSTR_FLOW_FLOW_002);
    EXPECT_FALSE(fstr_exists_flow_enum_by_string(""));
}

TEST(FixedNames, BadValuesAndTraitsAreInternalErrors) {
    EXPECT_INTERNAL_ERROR(fstr_get_app_name(FSTR_EXECUTABLE_NONE), "illegal FSTR_EXECUTABLE_ENUM");
    EXPECT_INTERNAL_ERROR(fstr_get_rpt_name(FSTR_FLOW_ENUM(FSTR_FLOW_MAX)), "illegal FSTR_FLOW_ENUM");
    EXPECT_INTERNAL_ERROR(fstr_test_trait_of(FSTR_FLOW_FLOW_001, FSTR_FLOW_TRAIT_ENUM(12)), "FSTR_FLOW_TRAIT_ENUM");
    EXPECT_INTERNAL_ERROR(fstr_test_trait_of(FSTR_FLOW_NONE, FSTR_FLOW_TRAIT_ENUM(0)), "illegal FSTR_FLOW_ENUM");
}

TEST(FixedNames, ConstantsCanBeFoundByName) {
    const void* name = dlsym(RTLD_DEFAULT, "FSTR_EXECUTABLE_EXE_NAME_BRENVOX");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(*static_cast<const char* const*>(name), "brenvox");
    EXPECT_NE(dlsym(RTLD_DEFAULT, "FSTR_EXECUTABLE_MAX"), nullptr);
}

TEST(FixedNames, TheRunningProgramIsKnownByItsFileName) {
    // A program counts only beside the general utilities library, so that is copied and the rest borrowed.
    std::filesystem::copy_file(staged_file("libnuk_gen.so"), "libnuk_gen.so");
    const std::string library_path = std::filesystem::current_path().string() + ':' + staged_file("");
    for (const auto& [name, answer] : {std::pair{"./brenvox", "74 1"}, {"./bvx_tool_80", "80 0"}, {"./other", "0 0"}}) {
        std::filesystem::copy_file(staged_file("fstr_module_probe"), name);
        EXPECT_EQ(output_of({name}, {.environment = {{"LD_LIBRARY_PATH", library_path}}}), answer);
    }
}

}  // namespace
