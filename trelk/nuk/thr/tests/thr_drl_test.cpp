#include "trelk/nuk/thr/thr_drl.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

#include "testing/files.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/thr/tests/thr_expectations.h"
#include "trelk/nuk/thr/thr_env.h"

using namespace brenvox_testing;
using testing::HasSubstr;

namespace {

std::string calls;

TEST(ThrDrl, FileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"foo", "libfoo.so"},       {"foo.dll", "libfoo.so"},           {"libfoo.so", "libfoo.so"},
        {"libz.so.1", "libz.so.1"}, {"a.so.d/foo", "a.so.d/libfoo.so"}, {"FOO.DLL", "libFOO.DLL.so"},
        {".dll", "lib.dll.so"},
    };
    for (const auto& [name, file_name] : cases) {
        char buffer[32] = "unchanged";
        thr_drl_construct_library_name(buffer, std::strlen(file_name) - 1, name);
        EXPECT_STREQ(buffer, "unchanged");
        thr_drl_construct_library_name(buffer, std::strlen(file_name), name);
        EXPECT_STREQ(buffer, file_name);
    }
}

TEST(ThrDrl, LoadsByNameAndByPath) {
    std::filesystem::create_directory("sub");
    std::filesystem::copy_file(staged_file("libthr_test_module.so"), "sub/libcopy.so");
    for (const char* name : {"thr_test_module.dll", "sub\\copy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(thr_drl_is_loadable(name), 1);
        EXPECT_EQ(thr_drl_is_loaded(name), 0);
        const THR_DRL_HANDLE library = thr_drl_load(name);
        ASSERT_NE(library, 0u) << thr_drl_get_error();
        EXPECT_EQ(thr_drl_is_loaded(name), 1);
        EXPECT_EQ(reinterpret_cast<int (*)()>(thr_drl_find_function(library, "test_module_answer"))(), 42);
        EXPECT_NE(thr_drl_unload(library), 0);
        EXPECT_EQ(thr_drl_is_loaded(name), 0);
    }
    EXPECT_EQ(thr_drl_is_loadable("libm.so.6"), 1);

    std::filesystem::current_path("sub");
    EXPECT_EQ(thr_drl_is_loadable("copy"), 0);
    EXPECT_EQ(thr_drl_load("copy"), 0u);
}

TEST(ThrDrl, TheLastErrorIsPerThreadAndSurvivesASuccess) {
    // A thread that has not failed yet; this one may have, in an earlier test.
    EXPECT_EQ(on_another_thread([] {
                  EXPECT_EQ(thr_drl_load(nullptr), 0u);
                  return std::string(thr_drl_get_error()) + thr_drl_get_error_data() + thr_drl_get_system_error();
              }),
              "");
    EXPECT_EQ(thr_drl_load("missing"), 0u);
    const THR_DRL_HANDLE library = thr_drl_load("thr_test_module");
    EXPECT_THAT(on_another_thread([&] {
                    thr_drl_find_function(library, "absent");
                    return std::string(thr_drl_get_error());
                }),
                testing::StartsWith("Cannot find function absent: "));
    EXPECT_STREQ(thr_drl_get_error_data(), "libmissing.so");
    EXPECT_THAT(thr_drl_get_system_error(), HasSubstr("No such file"));
    EXPECT_EQ(thr_drl_get_error(), std::string("Cannot load library libmissing.so: ") + thr_drl_get_system_error());
    EXPECT_NE(thr_drl_unload(library), 0);
}

TEST(ThrDrl, HandleZeroSeesOnlyTheExecutable) {
    EXPECT_EQ(thr_drl_find_function(0, "thr_drl_load"), nullptr);
    EXPECT_THAT(thr_drl_get_error(), HasSubstr("Cannot find function thr_drl_load"));
}

// No call gives back the hooks that were in place, so they are replaced in a new copy of the program.
TEST(ThrDrl, HooksSeeTheFileName) {
    if (ran_in_fresh_process()) {
        return;
    }
    thr_set_load_symbols_func(
        [](THR_DRL_HANDLE library, const char* file) { calls += std::to_string(library) + file; });
    thr_drl_load("missing");
    thr_drl_register_funcs([](const char* file) -> THR_DRL_HANDLE { return (calls += file).size(); },
                           [](THR_DRL_HANDLE) { return 9; });
    EXPECT_EQ(thr_drl_unload(thr_drl_load("other")), 9);
    EXPECT_EQ(thr_drl_unload(static_cast<THR_DRL_HANDLE>(-3)), 0);
    EXPECT_EQ(calls, "0libmissing.solibother.so");
}

TEST(ThrEnv, SetPrependAndRemove) {
    EXPECT_EQ(thr_prepend_env("THR_LIST", "/b"), 0);
    EXPECT_EQ(thr_prepend_env("THR_LIST", "/a"), 0);
    EXPECT_EQ(thr_prepend_env("THR_LIST", ""), 0);
    EXPECT_EQ(thr_prepend_env("THR_LIST", nullptr), -1);
    EXPECT_STREQ(std::getenv("THR_LIST"), "/a:/b");
    EXPECT_EQ(thr_setenv("THR_LIST", ""), 0);
    EXPECT_EQ(std::getenv("THR_LIST"), nullptr);
    EXPECT_THR_ERROR(thr_setenv(nullptr, "x"), "name != 0");
}

}  // namespace
