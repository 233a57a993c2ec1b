#include "trelk/nuk/mem/mem_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/child_process.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"
#include "trelk/nuk/mem/mem_settings.h"

namespace {

using brenvox_testing::output_of;

constexpr char HOSTILE[] = "a \"b\" [exit 3] $c }{ }\n\\ %s %n\r\t\x01 end\\";

std::string debug_output(const std::string& text) {
    testing::internal::CaptureStdout();
    MEM::MALLOC_EXTENSION::print_message(text);
    return testing::internal::GetCapturedStdout();
}

// The slots are empty in this program, as in a host that loads the memory manager alone; each test leaves them so, with
// the environment and the message form as it found them.
class EMPTY_SLOTS : public testing::Test {
protected:
    void TearDown() override {
        mem_set_cfg_is_on_callback(nullptr);
        mem_set_cfg_get_int_value_callback(nullptr);
        mem_set_cfg_get_value_callback(nullptr);
        mem_set_ytcl_run_internal_tcl_cmd_callback(nullptr);
        mem_set_gen_get_brenvox_path_callback(nullptr);
        mem_set_gen_get_db_dir_path_string_callback(nullptr);
        mem_set_gen_get_is_ui_process_callback(nullptr);
        mem_set_gen_get_module_filename_callback(nullptr);
        mem_set_gen_get_project_output_directory_callback(nullptr);
        mem_set_msg_local_vdebug_callback(nullptr);
        mem_set_msg_local_vinfo_callback(nullptr);
        mem_set_ipc_mode(MEM_IPC_MODE_NONE);
    }

private:
    brenvox_testing::SAVED_ENVIRONMENT m_environment;
};
using MemSettings = EMPTY_SLOTS;
using MemCallbacks = EMPTY_SLOTS;
using MemMessages = EMPTY_SLOTS;

void inform(const char* format, ...) {
    va_list args;
    va_start(args, format);
    mem_msg_local_vinfo("TAG", format, args);
    va_end(args);
}

TEST_F(MemSettings, TheEnvironmentAnswersWhileTheSlotsAreEmpty) {
    const struct {
        const char* text;
        bool if_default_off;
        bool if_default_on;
        int number;
    } cases[] = {{"ON", true, true, 0},   {"1", true, true, 1}, {"oFf", false, false, 0}, {"0", false, false, 0},
                 {"yes", false, true, 0}, {"", false, true, 7}, {"12", false, true, 12}};
    for (const auto& [text, if_default_off, if_default_on, number] : cases) {
        setenv("x", text, 1);
        EXPECT_EQ(mem_cfg_is_on("x", false), if_default_off) << text;
        EXPECT_EQ(mem_cfg_is_on("x", true), if_default_on) << text;
        EXPECT_EQ(mem_cfg_get_int_value("x", 7), number) << text;
        EXPECT_EQ(mem_cfg_get_value("x"), text);
    }
}

TEST_F(MemSettings, AFilledSlotAnswersAllButNullNames) {
    setenv("x", "3", 1);
    mem_set_cfg_is_on_callback([](const char*, bool fallback) { return !fallback; });
    mem_set_cfg_get_int_value_callback([](const char*, int* out, int fallback) { *out += fallback + 1; });
    mem_set_cfg_get_value_callback([](const char* name, std::string* out) { *out = name; });
    EXPECT_TRUE(mem_cfg_is_on("x", false));
    EXPECT_EQ(mem_cfg_get_int_value("x", 7), 8);
    EXPECT_EQ(mem_cfg_get_value("x"), "x");
    EXPECT_FALSE(mem_cfg_is_on(nullptr, false));
    EXPECT_EQ(mem_cfg_get_int_value(nullptr, 7), 7);
    EXPECT_EQ(mem_cfg_get_value(nullptr), "");
    mem_set_cfg_get_value_callback(nullptr);
    EXPECT_EQ(mem_cfg_get_value("x"), "3");
}

TEST_F(MemCallbacks, EachQuestionGoesToItsOwnSlot) {
    EXPECT_STREQ(mem_gen_get_project_output_directory(), "");
    EXPECT_FALSE(mem_ytcl_run_internal_tcl_cmd("go"));
    mem_set_ytcl_run_internal_tcl_cmd_callback([](const char* command) { return *command == 'g'; });
    mem_set_gen_get_brenvox_path_callback([] { return std::string("root "); });
    mem_set_gen_get_db_dir_path_string_callback([] { return std::string("db "); });
    mem_set_gen_get_module_filename_callback([] { return std::string("exe "); });
    mem_set_gen_get_project_output_directory_callback([] { return "out"; });
    mem_set_gen_get_is_ui_process_callback([] { return true; });
    EXPECT_TRUE(mem_ytcl_run_internal_tcl_cmd("go") && mem_gen_get_is_ui_process());
    EXPECT_EQ(mem_gen_get_brenvox_path() + mem_gen_get_db_dir_path_string() + mem_gen_get_module_filename() +
                  mem_gen_get_project_output_directory(),
              "root db exe out");
}

TEST_F(MemMessages, DebugLinesNeedTheSettingOrTheMessageLibrary) {
    EXPECT_EQ(debug_output("n=5"), "");
    setenv("debug_msg", "on", 1);
    EXPECT_EQ(debug_output("100%s"), "Debug: MEM: 100%s\n");
    mem_set_msg_local_vdebug_callback([](const char* tag, const char*, va_list) { return std::puts(tag) > 0; });
    EXPECT_EQ(debug_output("n=5"), "MEM\n");
}

TEST_F(MemMessages, InformationIsAlwaysShown) {
    testing::internal::CaptureStdout();
    inform("n=%d", 5);
    mem_set_msg_local_vinfo_callback(
        [](const char*, const char* format, va_list args) { return std::vprintf(format, args) > 0; });
    inform("n=%d", 6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TAG: n=5\nn=6");
}

TEST_F(MemMessages, TclAndPythonReadAnyTextBack) {
    setenv("debug_msg", "1", 1);
    const std::string expected = std::string("MEM: ") + HOSTILE;

    mem_set_ipc_mode(MEM_IPC_MODE_TCL);
    EXPECT_EQ(debug_output("n=5"),
              R"(msg_tcl_post_message 0 { "Debug" "" "" "MEM: n=5" {  } {  } 0 0 "" 0 0 "app" 0 -1 0 ""})"
              "\n");
    const std::string receiver = "proc msg_tcl_post_message {flag fields} {puts -nonewline [lindex $fields 3]}\n";
    EXPECT_EQ(output_of({"tclsh8.6"}, {.input = receiver + debug_output(HOSTILE)}), expected);

    mem_set_ipc_mode(MEM_IPC_MODE_JSON);
    EXPECT_EQ(output_of({"python3", "-c", "import json; print(json.loads(input())['text'], end='')"},
                        {.input = debug_output(HOSTILE)}),
              expected);
}

}  // namespace
