#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "testing/child_process.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/tests/recording_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

using MESSAGE = std::unique_ptr<MSG_POST>;

const char* const HOSTILE_TEXTS[] = {"",  " ",   "\"", "{", "}", "\\", "a\\\nb", "[exit 3]", "$x|y", "} ; exit 3; {",
                                     "é", "\xFF"};

std::string tcl_form(const MSG_POST& message) {
    std::string form = "old";
    message.to_tcl_string(form);
    return form;
}

std::string json_form(const MSG_POST& message) {
    std::string form;
    message.to_json_string(form);
    return form;
}

MESSAGE read_fields(const std::string& fields) {
    return msg_read_tcl_form(ytcl_get_interpreter(), fields.c_str());
}

MESSAGE through_tcl(const MSG_POST& message) {
    const std::string form = tcl_form(message);
    return read_fields(form.substr(1, form.size() - 2));
}

MESSAGE through_json(const MSG_POST& message) {
    return MESSAGE(MSG_POST::from_json_string(json_form(message)));
}

MESSAGE full_message() {
    MESSAGE message(new_message(MSG_TYPE_WARNING, "", 1, 4'000'000'000));
    message->fill_args("No\t%1!s!/W_NO", "[a]");
    message->set_suppress(true);
    message->set_suppress_type(MSG_SUPPRESS_ALL);
    message->set_flag(true);
    message->set_source("tool");
    message->set_source_id(3);
    message->set_timestamp(1'700'000'000'123);
    message->set_hierarchy_path("top|u1");
    return message;
}

MESSAGE tree_of_text(const char* text) {
    MESSAGE message(new_message(MSG_TYPE_ERROR, text));
    message->set_help_id(text);
    message->set_msg_arg_text(text);
    message->set_raw_text(text);
    message->set_source(text);
    message->set_hierarchy_path(text);
    message->add_location(new MSG_LOCATION(text, new MSG_TEXT_LOCATION_SCHEMA("a.v", 1, 2), text));
    message->add_msg(message->clone());
    return message;
}

TEST(TclForm, HasSixteenFieldsThatReadBack) {
    const std::string form = R"({ "Critical Warning" "W_NO" "\[a\] " "No    \[a\]" {  } {  } 1 4000000000 )"
                             R"("No    %1!s!" 1 1 "tool" 1 3 1700000000123 "top|u1"})";
    EXPECT_EQ(tcl_form(*full_message()), form);
    EXPECT_EQ(tcl_form(*through_tcl(*full_message())), form);
}

TEST(TclForm, AnyTextSurvivesInEveryField) {
    for (const char* text : HOSTILE_TEXTS) {
        const MESSAGE root = through_tcl(*tree_of_text(text));
        ASSERT_TRUE(root && root->get_num_submsg() == 1) << text;
        const MSG_POST& child = *root->sub_messages().front();
        ASSERT_EQ(child.get_num_location(), 1U) << text;
        const std::vector texts = {child.get_msg_text(),
                                   child.get_help_id(),
                                   child.get_msg_arg_text(),
                                   child.get_raw_text(),
                                   child.get_source(),
                                   child.get_hierarchy_path(),
                                   child.locations().front()->get_object_instance()};
        EXPECT_THAT(texts, testing::Each(text));
    }
}

TEST(TclForm, IsOneWordOfSixteenFieldsToTclsh) {
    std::string script = "proc post {form} { puts -nonewline [llength $form], }\n";
    for (const char* text : HOSTILE_TEXTS) {
        script += "post " + tcl_form(*tree_of_text(text)) + '\n';
    }
    EXPECT_EQ(brenvox_testing::output_of({"tclsh8.6"}, {.input = script}),
              gen_repeat_str("16,", std::size(HOSTILE_TEXTS)));
}

TEST(TclForm, ReadsOnlyTheKnownFieldCounts) {
    std::vector<int> readable;
    for (int count = 0; count <= 18; ++count) {
        if (read_fields(gen_repeat_str("0 ", count))) {
            readable.push_back(count);
        }
    }
    EXPECT_THAT(readable, testing::ElementsAre(7, 11, 13, 14, 16));
}

TEST(TclForm, AnOldFormLeavesTheDefaultsAndAnUnknownTypeIsAnError) {
    Tcl_Interp* interp = ytcl_get_interpreter();
    const char* words[] = {"func", "Fatal", "H", "", "text", "0", "0", "x"};
    ASSERT_EQ(MSG_POST::from_tcl_string(nullptr, interp, 8, words), TCL_OK);
    int64_t address = 0;
    ASSERT_EQ(ytcl_get_ptr(interp, Tcl_GetStringResult(interp), &address), TCL_OK);
    EXPECT_EQ(tcl_form(*MESSAGE(reinterpret_cast<MSG_POST*>(address))),
              R"({ "Error" "H" "" "text" {  } {  } 0 0 "" 0 0 "Brenvox" 0 -1 0 ""})");

    EXPECT_EQ(MSG_POST::from_tcl_string(nullptr, interp, 7, words), TCL_ERROR);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "");
}

TEST(TclForm, SkipsWhatItCannotReadAndDuplicateLocations) {
    std::string location;
    MSG_LOCATION("a.v", new MSG_TEXT_LOCATION_SCHEMA("a.v", 1, 2)).to_tcl_string(location);
    const MESSAGE message =
        read_fields("Info {} {} a {{too short} {\"} {Debug {} {} b 0 0 0}} {{ a b { }} { a b {No c}} " + location +
                    ' ' + location + "} 0");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(outline(*message), "I:a(D:b)");
    EXPECT_EQ(message->get_num_location(), 1U);
}

TEST(JsonForm, HasSortedKeysThatReadBack) {
    const std::string form = R"({"args":"[a] ","flag":1,"help_id":"W_NO","hierarchy_path":"top|u1","id":4000000000,)"
                             R"("object_type":"MSG_POST","raw":"No\t%1!s!","severity":1,"source":"tool","source_id":3,)"
                             R"("sub_messages":[],"suppress":true,"suppress_type":1,"text":"No\t[a]",)"
                             R"("timestamp":1700000000123,"type":"Critical Warning"})";
    EXPECT_EQ(json_form(*full_message()), form);
    EXPECT_EQ(json_form(*through_json(*full_message())), form);
}

TEST(JsonForm, ReplacesBytesThatAreNotUtf8) {
    EXPECT_EQ(outline(*through_json(*tree_of_text("a\xFF"))), "E:a\uFFFD(E:a\uFFFD)");
}

TEST(JsonForm, GivesNullForAnotherObjectAndThrowsForADamagedOne) {
    const auto read_patched = [](const char* patch) {
        auto object = nlohmann::json::parse(json_form(*full_message()));
        object.merge_patch(nlohmann::json::parse(patch));
        return MESSAGE(MSG_POST::from_json_string(object.dump()));
    };
    for (const char* patch : {R"({"object_type":null})", R"({"object_type":"x"})", R"({"type":"Fatal"})", "[]"}) {
        EXPECT_EQ(read_patched(patch), nullptr) << patch;
    }
    for (const char* patch : {R"({"raw":null})", R"({"text":1})", R"({"suppress":1})", R"({"sub_messages":2})"}) {
        EXPECT_THROW(read_patched(patch), nlohmann::json::exception) << patch;
    }
    EXPECT_EQ(read_patched(R"({"suppress_type":2})")->get_suppress_type(), MSG_SUPPRESS_ALL);
    EXPECT_EQ(read_patched(R"({"id":7.9})")->get_id(), 7U);
    // A number that its field cannot hold is a value of the wrong kind, whether it is whole or not.
    for (const char* patch :
         {R"({"id":1e35})", R"({"id":-1})", R"({"id":4294967296})", R"({"severity":2147483648})",
          R"({"source_id":-3e9})", R"({"timestamp":1.8e19})", R"({"flag":1e300})", R"({"suppress_type":9e18})"}) {
        EXPECT_THROW(read_patched(patch), nlohmann::json::type_error) << patch;
    }
    EXPECT_EQ(read_patched(R"({"id":4294967295})")->get_id(), 4294967295U);
    EXPECT_EQ(read_patched(R"({"timestamp":-9.2e18})")->get_timestamp(), -9'200'000'000'000'000'000);
}

TEST(Forms, HoldTenThousandSubMessagesAtMost) {
    MSG_E root;
    for (int i = 0; i <= 10000; ++i) {
        root.add_msg(new MSG_I());
    }
    EXPECT_EQ(through_tcl(root)->get_num_submsg(), 10000U);
    EXPECT_EQ(through_json(root)->get_num_submsg(), 10000U);
}

TEST(Forms, AreReadUpTo256Levels) {
    MSG_I root;
    MSG_POST* leaf = &root;
    const auto deepen = [&] {
        leaf->add_msg(new MSG_I());
        leaf = leaf->sub_messages().front();
    };
    for (int level = 1; level < 256; ++level) {
        deepen();
    }
    EXPECT_TRUE(through_tcl(root) && through_json(root));
    deepen();
    EXPECT_FALSE(through_tcl(root) || through_json(root));
}

}  // namespace
