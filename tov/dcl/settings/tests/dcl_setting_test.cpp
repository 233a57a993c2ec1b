#include "tov/dcl/settings/dcl_setting.h"

#include <gmock/gmock.h>

#include <sstream>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "tov/dcl/settings/dcl_node_interface.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string json_of(const DCL_SETTING& settings) {
    std::ostringstream stream;
    stream.fill('0');
    settings.write_to_json(stream);
    return stream.str();
}

std::string json_with(const DCL_PATH& path, const DCL_VALUE& value) {
    DCL_SETTING settings;
    settings.set(path, value);
    return json_of(settings);
}

std::unique_ptr<DCL_NODE> read(const std::string& text) {
    std::istringstream stream(text);
    return DCL_NODE_INTERFACE::read_from_json(stream);
}

// The keys of the tree, last first.
std::string keys_in(const std::string& text) {
    const auto root = read(text);
    std::string keys;
    for (const auto& [path, value] : root->get_key_path_value_iter_range()) {
        keys += path.to_string() + '=' + value.type_string() + ' ' + value.to_string() + ';';
    }
    return keys;
}

TEST(Setting, OnlyKeysHaveValues) {
    DCL_SETTING settings;
    EXPECT_EQ(settings.find_value({}), "_null_"s);
    settings.set({"a", "b"}, 1);
    settings.set({"a", "b"}, 2);
    settings.set({"a", "b"});
    EXPECT_EQ(settings.find_value({"a"}, "b"), 2);
    settings.set({"a", "b", "c"}, 3);
    EXPECT_FALSE(settings.find_value({"a", "b"}) || settings.find_value({"x"}) || settings.find_value({"x"}, "b"));

    EXPECT_THAT(settings.iter_groups_of({"a"}), ElementsAre(DCL_PATH{"a", "b"}));
    EXPECT_THAT(settings.iter_keys_of({"a", "b"}), ElementsAre(DCL_PATH{"a", "b", "c"}));
    EXPECT_TRUE(settings.iter_keys_of({"a", "b", "c"}).empty());
    EXPECT_TRUE(settings.iter_key_values_of({"x"}).empty());
}

TEST(Setting, WritesSortedJsonInWhichTheLastOfANameWins) {
    DCL_SETTING settings;
    EXPECT_EQ(json_of(settings), "{}");
    settings.set({"gui"}, "width", 640);
    settings.set({"gui"}, "width", 800);
    settings.set({"gui", "title"});
    settings.set("enabled", true);
    EXPECT_EQ(settings.find_value({"gui", "width"}), 640);
    EXPECT_EQ(json_of(settings), R"({
  "enabled": true,
  "gui": {
    "title": "_null_",
    "width": 800
  }
})");
}

TEST(Setting, ValuesComeBackWholeThroughPython) {
    const DCL_VALUE values[] = {false, INT32_MIN, 5000000000L, INT64_MIN, 2.0, 0.1, 1e100, "\"\\\n\xC3\xA4"s};
    DCL_SETTING settings;
    for (const DCL_VALUE& value : values) {
        settings.set({"group", value.to_string()}, value);
    }
    const auto root = read(brenvox_testing::output_of({"python3", "-m", "json.tool"}, {.input = json_of(settings)}));
    for (const DCL_VALUE& value : values) {
        const DCL_NODE* node = root->find({"group", value.to_string()});
        ASSERT_TRUE(node) << value;
        EXPECT_EQ(node->get_value(), value);
    }
}

TEST(Setting, RefusesToWriteWhatJsonCannotHold) {
    EXPECT_INTERNAL_ERROR(json_with({"k"}, 1u), "write unsigned int to json");
    EXPECT_INTERNAL_ERROR(json_with({"k"}, 1UL), "write unsigned int64 to json");
    EXPECT_INTERNAL_ERROR(json_with({"k"}, 1.0f), "Float type conversion to json is not supported!");
    EXPECT_INTERNAL_ERROR(json_with({"k"}, DCL_BYTE_ARRAY()), "write DCL_BYTE_ARRAY to json");
    EXPECT_THROW(json_with({"k"}, "\xFF"s), std::exception);
}

TEST(Setting, ReadsWhatItCanAndMentionsTheRest) {
    msg_initialized = true;
    cfg_process_ini_string("debug_msg=on", true);
    const std::tuple<const char*, const char*, size_t> cases[] = {
        {R"({"b": 1, "a": {"c": "x", "e": {}}})", "b=int32 1;a:e=string _null_;a:c=string x;", 0},
        {"[2147483648, 9223372036854775808]", "1=double 9.22337e+18;0=int64 2147483648;", 0},
        {R"({"": {"x": 1}, "a": null, "b": [1], "c": true})", "c=bool 1;", 3},
        {R"({"a": 1, "b)", "a=int32 1;", 1},
        {"hello", "", 1},
        {"5", "", 1},
        {"null", "", 0},
    };
    for (const auto& [text, keys, complaints] : cases) {
        RECORDING_REPORT recording;
        EXPECT_EQ(keys_in(text), keys);
        EXPECT_EQ(recording.texts().size(), complaints) << text;
        EXPECT_THAT(recording.texts(), testing::Each(testing::HasSubstr("DCL: Failure to read from json: \"")));
    }
}

TEST(Setting, NestsAtMost256Levels) {
    DCL_PATH path;
    while (path.length() < 256) {
        path += "n";
    }
    const std::string deepest = json_with(path, 1);
    EXPECT_TRUE(read(deepest)->find(path));
    EXPECT_EQ(keys_in(R"({"a": 1, "n": )" + deepest + '}'), "");
    EXPECT_THROW(json_with(path += "n", 1), std::length_error);

    std::string endless;
    for (int i = 0; i < 100000; ++i) {
        endless += R"({"n":)";
    }
    EXPECT_EQ(keys_in(endless), "");
    EXPECT_EQ(keys_in(std::string(100000, '[')), "");
}

}  // namespace
