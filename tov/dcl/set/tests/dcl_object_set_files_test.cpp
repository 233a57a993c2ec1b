#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/color/dcl_highlight_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using namespace brenvox_testing;
using testing::StartsWith;
using FILES = DCL_OBJECT_SET_MANAGER;
using COLORS = DCL_COLOR_SET_MANAGER;
using HIGHLIGHTS = DCL_HIGHLIGHT_SET_MANAGER;

constexpr const char* PATH = "sets.json";
constexpr const char* SAVE_FAILED = "Fail to save to file 'sets.json' because ";

class SetFiles : public FRESH_SETS {};

std::string nested_arrays(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

TEST_F(SetFiles, AnotherProcessRestoresWhatWasSavedAndAppended) {
    // The default colours go round a cycle of the process's own, which never starts again.
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const CHILD_RESULT writer = run_forked([] {
        DCL_COLOR_SET* colored = COLORS::create_set("Größe");
        colored->add(net("a b"));
        colored->add(DCL_STRING_ID(DCL_OBJECT_TYPE::NET, "x::y", "é"));
        colored->set_color(0xFFFFFFFF);
        colored->set_auto_expand(true);
        colored->set_checkpoint("placed");
        DCL_HIGHLIGHT_SET* highlighted = HIGHLIGHTS::create_set("h");
        highlighted->add(net("c"));
        highlighted->set_visible(false);
        FILES::save_sets("color", PATH, false).value();
        FILES::save_sets("highlight", PATH, true).value();
    });
    ASSERT_EQ(writer.exit_code, 0) << writer.err;
    EXPECT_EQ(read_file(PATH), output_of({"jq", "--sort-keys", "--indent", "4", ".", PATH}));
    EXPECT_EQ(output_of({"jq", "-c", "(.[0].object_list | sort), (.[0] | del(.objects, .object_list)), .[1]", PATH}),
              R"(["net::a b","net::x\\::y::é"]
{"auto_expand":true,"color":4294967295,"manager":"color","name":"Größe","visible":true}
{"color":255,"manager":"highlight","name":"h","objects":"net::c","visible":false}
)");

    ASSERT_EQ(outcome_of(FILES::restore_sets("color", PATH)), "ok");
    ASSERT_EQ(outcome_of(FILES::restore_sets("highlight", PATH)), "ok");
    ASSERT_EQ(COLORS::get()->size(), 1U);
    ASSERT_EQ(HIGHLIGHTS::get()->size(), 1U);
    const DCL_COLOR_SET& colored = *COLORS::find_set("Größe");
    EXPECT_EQ(names_in(colored), " a b x\\::y::é");
    EXPECT_EQ(colored.get_color(), 0xFFFFFFFF);
    EXPECT_TRUE(colored.is_auto_expand());
    EXPECT_EQ(colored.get_checkpoint(), "");
    EXPECT_FALSE(HIGHLIGHTS::find_set("h")->is_visible());
}

// A pipe keeps nothing to read back, so sets appended to one are those of the save alone, and the save never waits.
// The reader is there before the save; one without a reader fails at once rather than waiting for one.
TEST_F(SetFiles, SetsAppendedToAPipeAreWrittenIntoIt) {
    ASSERT_EQ(mkfifo("sets.pipe", 0600), 0);
    const auto save = [] {
        return run_forked(
            [] {
                COLORS::create_set("piped");
                std::_Exit(FILES::save_sets("color", "sets.pipe", true) ? 0 : 1);
            },
            {.time_limit = std::chrono::seconds(10)});
    };
    const CHILD_RESULT alone = save();
    EXPECT_FALSE(alone.timed_out);
    EXPECT_EQ(alone.exit_code, 1);

    const int reader = open("sets.pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const CHILD_RESULT saver = save();
    std::string read_back(65536, '\0');
    read_back.resize(static_cast<size_t>(std::max<ssize_t>(read(reader, read_back.data(), read_back.size()), 0)));
    close(reader);
    EXPECT_EQ(saver.exit_code, 0) << (saver.timed_out ? "the save waited for ever" : saver.err);
    const nlohmann::json sets = nlohmann::json::parse(read_back, nullptr, false);
    ASSERT_TRUE(sets.is_array() && !sets.empty()) << read_back;
    EXPECT_EQ(sets[0].value("name", ""), "piped");
}

TEST_F(SetFiles, AppendingKeepsArraysAndReplacesEmptyDocuments) {
    COLORS::create_set("c");
    const struct {
        const char* manager;
        const char* before;
        const char* names_after;
    } cases[] = {
        {"color", "[]", R"(["c"])"},
        {"color", "null", R"(["c"])"},
        {"color", "{}", R"(["c"])"},
        {"color", "[\r\n{\"name\":\"old\"}\r\n]\r\n", R"(["old","c"])"},
        {"highlight", R"([{"name":"old"}])", R"(["old"])"},
        {"highlight", "[]", "[]"},
    };
    for (const auto& [manager, before, names_after] : cases) {
        write_file(PATH, before);
        EXPECT_EQ(outcome_of(FILES::save_sets(manager, PATH, true)), "ok") << before;
        EXPECT_EQ(output_of({"jq", "-cj", "map(.name)", PATH}), names_after) << before;
    }
}

TEST_F(SetFiles, AFailedSaveLeavesTheFileWhole) {
    COLORS::create_set("c");
    EXPECT_THAT(outcome_of(FILES::save_sets("color", PATH, true)), StartsWith(SAVE_FAILED));
    EXPECT_FALSE(file_exists(PATH));

    const auto expect_refusal = [](const std::string& content, bool append) {
        write_file(PATH, content);
        EXPECT_THAT(outcome_of(FILES::save_sets("color", PATH, append)), StartsWith(SAVE_FAILED));
        EXPECT_EQ(read_file(PATH), content);
    };
    for (const std::string& content :
         LINES{R"([{"name":)", R"({"a":1})", "7", nested_arrays(257), nested_arrays(200000)}) {
        expect_refusal(content, true);
    }
    write_file(PATH, nested_arrays(256));
    EXPECT_EQ(outcome_of(FILES::save_sets("color", PATH, true)), "ok");

    COLORS::create_set("not UTF-8: \xFF");
    expect_refusal("[1]", false);
    std::string text;
    EXPECT_THROW((void)FILES::save_sets_to_string("color", text), nlohmann::json::type_error);
}

TEST_F(SetFiles, SaveGivesTheSystemsReason) {
    write_file(PATH, "[1]");
    ASSERT_EQ(chmod(PATH, 0444), 0);
    // A device that is always full, of the test's own, so that a save that took it for a file to replace would replace
    // this one and not the machine's.
    ASSERT_EQ(mknod("full", S_IFCHR | 0666, makedev(1, 7)), 0) << "only the superuser can make the device";
    for (const auto& [path, reason] : {std::pair<std::string, std::string>{PATH, "Permission denied"},
                                       {"missing/sets.json", "No such file or directory"},
                                       {"full", "No space left on device"}}) {
        EXPECT_EQ(outcome_of(FILES::save_sets("color", path, false)),
                  "Fail to save to file '" + path + "' because " + reason);
    }
    EXPECT_EQ(read_file(PATH), "[1]");
    EXPECT_TRUE(std::filesystem::is_character_file("full"));
}

TEST_F(SetFiles, AnUnknownManagerSavesNullAndRestoresNothing) {
    COLORS::create_set("c");
    std::string text;
    ASSERT_TRUE(FILES::save_sets_to_string("Color", text));
    EXPECT_EQ(text, "null");
    ASSERT_TRUE(FILES::save_sets("transient", PATH, false));
    EXPECT_EQ(read_file(PATH), "null\n");
    EXPECT_TRUE(FILES::restore_sets_from_string("Color", "[7]", true));
    EXPECT_EQ(COLORS::get()->size(), 1U);
}

TEST_F(SetFiles, RestoreClearsOnlyWhenAskedAndOnlyForValidText) {
    // The default colours go round a cycle of the process's own, which never starts again.
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    HIGHLIGHTS::create_set("h");
    std::string text;
    ASSERT_TRUE(FILES::save_sets_to_string("highlight", text));
    EXPECT_EQ(text, R"([{"color":255,"manager":"highlight","name":"h","objects":"","visible":true}])");

    ASSERT_TRUE(FILES::restore_sets_from_string("highlight", text, false));
    for (const std::string& invalid : LINES{"{", nested_arrays(257)}) {
        EXPECT_THAT(outcome_of(FILES::restore_sets_from_string("highlight", invalid, true)),
                    StartsWith("Fail to parse from string because '"));
    }
    EXPECT_THAT(outcome_of(FILES::restore_sets("highlight", PATH)),
                StartsWith("Fail to read from file 'sets.json' because [json.exception.parse_error"));
    EXPECT_NE(HIGHLIGHTS::find_set("h_1"), nullptr);

    ASSERT_TRUE(FILES::restore_sets_from_string("highlight", text, true));
    EXPECT_EQ(HIGHLIGHTS::get()->size(), 1U);
    EXPECT_NE(HIGHLIGHTS::find_set("h"), nullptr);
}

}  // namespace
