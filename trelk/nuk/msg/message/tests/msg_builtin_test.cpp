#include "trelk/nuk/msg/message/msg_builtin.h"

#include <gmock/gmock.h>

#include <set>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/message/msg_creator.h"
#include "trelk/nuk/msg/message/msg_enumerated.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/msg/rules/msg_index.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using MESSAGE = std::unique_ptr<MSG_POST>;

MSG_DECLARE(WTEST_TOO_LARGE, 7, "%2!s! exceeds %1!u! by %3!d!", unsigned, std::string, int);
MSG_DECLARE(ITEST_DONE, 8, "Done");

TEST(Creator, BuildsTheDeclaredMessage) {
    const MESSAGE message = msg_create_WTEST_TOO_LARGE(4'000'000'000, "/a/b", -1);
    EXPECT_EQ(message->get_msg_text_with_prefix(), "Warning (7): /a/b exceeds 4000000000 by -1");
    EXPECT_EQ(message->get_help_id(), "WTEST_TOO_LARGE");
    EXPECT_NE(dynamic_cast<MSG_I*>(msg_create_ITEST_DONE().get()), nullptr);
}

// What is registered stays for the whole process.
TEST(Registrar, TheFirstRegistrationWinsAndOutlivesItsRegistrar) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    EXPECT_FALSE(MSG_ID_REGISTRAR::is_valid_id(7));
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(7), MSG_TYPE_DEBUG);
    {
        const MSG_ID_REGISTRAR first{msg_create_WTEST_TOO_LARGE, {9, MSG_TYPE_INFO}};
        const unsigned ids[] = {7, 10};
        const MSG_POST_TYPE types[] = {MSG_TYPE_ERROR, MSG_TYPE_ERROR};
        const MSG_ID_REGISTRAR second(ids, types, 2);
    }
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(7), MSG_TYPE_WARNING);
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(9), MSG_TYPE_INFO);
    EXPECT_EQ(MSG_ID_REGISTRAR::get_type(10), MSG_TYPE_ERROR);
}

TEST(Builtin, EveryMessageIsRegisteredAndBuildsByName) {
    std::multiset<MSG_POST_TYPE> types;
    const auto check = [&](const char* name, unsigned id, const std::string& argument_types) {
        const auto count = static_cast<int>(std::ranges::count(argument_types, ',')) + (argument_types.empty() ? 0 : 1);
        const MESSAGE message(count > 0 && !argument_types.starts_with("std::string")
                                  ? msg_create_message_by_name(name, count, 1, "b")
                                  : msg_create_message_by_name(name, count, "a", "b", "c", "d"));
        ASSERT_NE(message, nullptr) << name;
        EXPECT_EQ(message->get_help_id(), name);
        EXPECT_EQ(message->get_id(), id);
        EXPECT_EQ(message->get_msg_text().find('!'), std::string::npos) << name;
        types.insert(MSG_ID_REGISTRAR::get_type(id));
    };
#define MSG_BUILTIN(name, id, text, ...) check(#name, id, #__VA_ARGS__);
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.inc"
#undef MSG_BUILTIN
    EXPECT_EQ(types.count(MSG_TYPE_ERROR), 38U);
    EXPECT_EQ(types.count(MSG_TYPE_WARNING), 14U);
    EXPECT_EQ(types.count(MSG_TYPE_INFO), 10U);
    EXPECT_FALSE(MSG_ID_REGISTRAR::is_valid_id(114015));
}

TEST(Builtin, NeedsTheExactNameAndArgumentCount) {
    EXPECT_EQ(msg_create_message_by_name("EMSG_PDB_DISK_FULL", 1, "a"), nullptr);
    EXPECT_EQ(msg_create_message_by_name("emsg_pdb_disk_full", 0), nullptr);
    EXPECT_EQ(MESSAGE(msg_create_message_by_name("IMSG_PDB_DB_IO", 1, "a"))->get_msg_text(), "DB I/O: a");
}

// A message suppressed in the default index stays so.
TEST(Builtin, GlobalSuppressionSilencesWarningsButNoError) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    RECORDING_REPORT recording;
    const FIO_PATH path("/a/b");
    msg_display_path_too_long_message(path, MSG_TYPE_CRITICAL_WARNING);
    MSG_INDEX::get_default_index()->suppress_globally(114002, nullptr);
    MSG_INDEX::get_default_index()->suppress_globally(114003, nullptr);
    for (const MSG_POST_TYPE type : {MSG_TYPE_WARNING, MSG_TYPE_DEBUG, MSG_TYPE_EXTRA_INFO}) {
        msg_display_path_too_long_message(path, type);
    }
    const std::string text = R"(: Path "/a/b" exceeds 260 characters in length)";
    EXPECT_THAT(recording.texts(),
                ElementsAre("Warning (114003)" + text, "Error (114002)" + text, "Info (114004)" + text));
}

BRENVOX_ERROR_MESSAGE::LINE built(int value, const char* arg1, const char* arg2) {
    return err_get_enumerated_msg(MSG_ENUMERATED_POST_MSG{value}, arg1, arg2).lines().front();
}

TEST(Enumerated, BuildsEveryMessageOfTheDatabase) {
    const struct {
        int value;
        unsigned id;
        int arguments;
    } cases[] = {{3, 114005, 1}, {4, 114010, 1}, {5, 114007, 2},  {6, 114006, 2},  {7, 114008, 2},
                 {8, 20380, 2},  {9, 20381, 0},  {10, 114012, 1}, {11, 114011, 1}, {12, 114009, 2},
                 {13, 20400, 2}, {14, 20392, 0}, {15, 114013, 1}, {16, 114014, 1}, {18, 20401, 1},
                 {19, 20517, 1}, {20, 20402, 1}, {21, 114018, 0}, {23, 21676, 2},  {24, 21707, 2}};
    for (const auto& [value, id, arguments] : cases) {
        EXPECT_EQ(built(value, arguments > 0 ? "a" : nullptr, arguments > 1 ? "b" : nullptr).id, id);
    }
    const auto line = built(3, "/d/a.db", nullptr);
    EXPECT_EQ(line.text, R"(Unable to locate database file "/d/a.db".)");
    EXPECT_EQ(line.help_id, "EMSG_PDB_INVALID_PATH");
}

TEST(Enumerated, NamesTheGenerationOfAnOldFile) {
    EXPECT_THAT(built(6, "a", "14.1").text, HasSubstr("Brenvox Legacy 14.1 software"));
    EXPECT_THAT(built(6, "a", "Version 22.1.0 Build 9").text,
                HasSubstr("Brenvox Current Version 22.1.0 Build 9 software, is not compatible with current Brenvox " +
                          ver_get_full_version(true)));
}

TEST(Enumerated, PostsTimeAndExceptionMessages) {
    RECORDING_REPORT recording;
    err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG{1}, "1 x", nullptr);
    err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG{2}, "1.5", "1");
    err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG{25}, "oops", nullptr);
    err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG{26}, nullptr, nullptr);
    msg_display_error_time_input_message("2 y");
    EXPECT_THAT(recording.texts(), ElementsAre("Error (114000): Time value 1 x and time unit are illegal",
                                               R"(Warning (114001): Time value "1.5" truncated to "1")",
                                               "Error (22912): Unhandled exception: oops", HasSubstr("Warning (22913)"),
                                               HasSubstr("Time value 2 y")));
}

TEST(Enumerated, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(built(9, "a", "b"), "arg1 == 0");
    EXPECT_INTERNAL_ERROR(built(3, "a", "b"), "arg2 == 0");
    EXPECT_INTERNAL_ERROR(built(6, nullptr, "b"), "arg1 != 0");
    EXPECT_INTERNAL_ERROR(built(17, nullptr, nullptr), "Invalid value for enum MSG_ENUMERATED_POST_MSG");
    EXPECT_INTERNAL_ERROR(msg_post_enumerated_message(MSG_ENUM_BIG_TRUNCATE_TIME, "a", nullptr), "arg2 != 0");
    EXPECT_INTERNAL_ERROR(msg_post_enumerated_message(MSG_ENUM_PDB_INVALID_PATH, "a", nullptr), "Invalid value");
}

}  // namespace
