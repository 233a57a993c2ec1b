#include "trelk/nuk/msg/debug/msg_debug.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/debug/msg_fast_debug.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

namespace {

using brenvox_testing::ran_in_fresh_process;
using testing::ElementsAre;

constexpr MSG_DEBUG_CHANNEL one_debug("ONE");
constexpr MSG_DEBUG_CHANNEL two_debug("TWO");

[[gnu::format(printf, 1, 2)]] bool info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool result = msg_local_vinfo("ONE", format, args);
    va_end(args);
    return result;
}

class Debug : public testing::Test {
protected:
    Debug() { msg_initialized = true; }
    ~Debug() override { msg_initialized = m_initialized; }

    // The lines of two modules at the levels -1 and 1 to 3 that get through once the settings are added.
    std::string lines_under(const char* settings) {
        cfg_process_ini_string(settings, true);
        recording.messages.clear();
        for (const MSG_DEBUG_CHANNEL& channel : {one_debug, two_debug}) {
            for (const MSG_D_LEVEL level : {MSG_D_NEVER, 1, 2, 3}) {
                const size_t before = recording.messages.size();
                channel(level, "%d", level);
                EXPECT_EQ(channel.is_enabled(level), recording.messages.size() > before);
            }
        }
        std::string lines;
        for (const auto& message : recording.messages) {
            lines += message->get_msg_text() + ';';
        }
        return lines;
    }

    RECORDING_REPORT recording;

private:
    const bool m_initialized = msg_initialized;
    const brenvox_testing::SCOPED_SETTINGS m_settings{
        "debug_msg",           "debug_msg_level", "msg_debug_per_subsystem", "ONE_debug_msg",
        "ONE_debug_msg_level", "TWO_debug_msg",   "TWO_debug_msg_level"};
};

TEST_F(Debug, FollowsTheSwitchesAndLevelsAsTheyChange) {
    EXPECT_EQ(lines_under("ONE_debug_msg=on"), "");
    EXPECT_EQ(lines_under("msg_debug_per_subsystem=on"), "ONE: 1;ONE: 2;");
    EXPECT_TRUE(MSG_D::debug_messages_enabled("ONE") && !MSG_D::debug_messages_enabled("TWO"));
    EXPECT_EQ(lines_under("debug_msg=on;debug_msg_level=1;ONE_debug_msg_level=3"), "ONE: 1;ONE: 2;ONE: 3;TWO: 1;");
    EXPECT_EQ(lines_under("ONE_debug_msg=off"), "TWO: 1;");
    EXPECT_EQ(lines_under("msg_debug_per_subsystem=off"), "ONE: 1;TWO: 1;");
}

// The variable is read once, when the first line is asked for.
TEST_F(Debug, TheEnvironmentOverridesTheSwitches) {
    if (ran_in_fresh_process({.environment = {{"MSG_DISABLE_DEBUG_MSG", "1"}}})) {
        return;
    }
    EXPECT_EQ(lines_under("debug_msg=on"), "");
}

TEST_F(Debug, BeforeStartUpOnlyForcedLinesArePosted) {
    msg_initialized = false;
    cfg_set_on("debug_msg");
    EXPECT_TRUE(one_debug("early"));
    EXPECT_TRUE(msg_local_vdebug_no_checking_impl("ONE", "forced %d", 1));
    EXPECT_THAT(recording.texts(), ElementsAre("Debug: ONE: forced 1"));
}

TEST_F(Debug, LinesAreCutAndCarryNoTime) {
    cfg_set_on("debug_msg");
    EXPECT_FALSE(one_debug(3, "too detailed"));
    EXPECT_TRUE(one_debug("%s", std::string(5000, 'x').c_str()));
    EXPECT_TRUE(msg_dyn_debug());
    ASSERT_THAT(recording.texts(), ElementsAre("Debug: ONE: " + std::string(4095, 'x'), "Debug: MSG: msg_dyn_debug"));
    EXPECT_EQ(recording.messages[0]->get_timestamp(), 0);
}

TEST_F(Debug, AModulesColourIsReadOnce) {
    if (ran_in_fresh_process()) {  // so that no line of these modules has been shown yet
        return;
    }
    const auto color_of = [](const char* module) {
        MSG_D message;
        message.lookup_command_line_color(module);
        return message.get_command_line_color();
    };
    cfg_process_ini_string("one_debug_msg_color=bright_red;two_debug_msg_color=3", true);
    EXPECT_EQ(color_of("one"), 12);
    cfg_set_value("one_debug_msg_color", "blue");
    EXPECT_EQ(color_of("ONE"), 12);

    MSG_D::disable_color_table_insertion();
    EXPECT_EQ(color_of("TWO"), MSG_D::NO_COLOR);
    MSG_D::enable_color_table_insertion();
    EXPECT_EQ(color_of("TWO"), 3);
}

TEST_F(Debug, AnInformationLineIsNotExpandedAgain) {
    EXPECT_FALSE(info("off"));
    cfg_set_on("debug_msg");
    EXPECT_TRUE(info("%s/HELP", "%1!s! left"));
    ASSERT_THAT(recording.texts(), ElementsAre("Debug: %1!s! left"));
    EXPECT_EQ(recording.messages[0]->get_help_id(), "HELP");
}

TEST_F(Debug, APromptIsAskedOnlyWhileDebuggingAndIsNotNarrowed) {
    recording.answer = MSG_PROMPT::MSG_VALUE_IGNORE;
    EXPECT_EQ(msg_vdebug_prompt("a?", MSG_PROMPT_YES_NO), 0);
    cfg_set_on("debug_msg");
    EXPECT_EQ(msg_vdebug_prompt("b?", MSG_PROMPT_YES_NO), MSG_PROMPT::MSG_VALUE_IGNORE);
    msg_vdebug_prompt("c?", MSG_PROMPT_TYPE{99});
    EXPECT_THAT(recording.questions, ElementsAre("YesNo: b?", "OK: c?"));
}

// The switches are read once, at the first line.
TEST(FastDebug, ThreadsWriteWholeLinesToTheFile) {
    if (ran_in_fresh_process()) {
        return;
    }
    constexpr int THREADS = 4;
    constexpr int TREES = 500;
    cfg_process_ini_string("fast_debug_msg=on;fast_debug_msg_to_file=on", true);
    mem_set_gen_get_project_output_directory_callback([] { return "."; });
    mem_set_gen_get_module_filename_callback([] { return std::string("tool.1"); });
    const std::unique_ptr<MSG_POST> tree(new_message(MSG_TYPE_INFO, "parent"));
    tree->add_msg(new_message(MSG_TYPE_INFO, "child"));

    msg_open_fast_debug_file();
    {
        std::vector<std::jthread> threads(THREADS);
        for (std::jthread& thread : threads) {
            thread = std::jthread([&] {
                for (int i = 0; i < TREES; ++i) {
                    tree->fast_debug_output(0);
                }
            });
        }
    }
    msg_close_fast_debug_file();

    std::map<std::string, int> counts;
    std::istringstream file(brenvox_testing::read_file("tool.1_debug_msg.txt"));
    for (std::string line; std::getline(file, line);) {
        ++counts[line];
    }
    EXPECT_THAT(counts,
                ElementsAre(testing::Pair("\tchild", THREADS * TREES), testing::Pair("parent", THREADS * TREES)));
}

// The display hands over the whole tree once, and shows its branches after that.
TEST(FastDebug, TheDisplayWritesEachMessageOfATreeOnce) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_process_ini_string("fast_debug_msg=on;fast_debug_msg_to_file=on", true);
    mem_set_gen_get_project_output_directory_callback([] { return "."; });
    mem_set_gen_get_module_filename_callback([] { return std::string("tool"); });
    const std::unique_ptr<MSG_POST> top(new_message(MSG_TYPE_ERROR, "top"));
    MSG_POST* child = new_message(MSG_TYPE_WARNING, "child");
    child->add_msg(new_message(MSG_TYPE_INFO, "grandchild"));
    top->add_msg(child);
    top->add_msg(new_message(MSG_TYPE_INFO, "second"));

    msg_open_fast_debug_file();
    MSG_DISPLAY().post_display(top.get(), 0);
    msg_close_fast_debug_file();
    EXPECT_EQ(brenvox_testing::read_file("tool_debug_msg.txt"), "top\n\tchild\n\t\tgrandchild\n\tsecond\n");
}

}  // namespace
