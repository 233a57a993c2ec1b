#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_timing.h"
#include "trelk/nuk/msg/location/tests/location_fixture.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/msg/report/msg_report_file.h"

namespace {

const std::string HOSTILE_TEXTS[] = {
    "",
    "a b",
    "a  b c",
    "\"",
    "\"a\"",
    "{",
    "}",
    "{}",
    "\\",
    "a\\",
    "\\{",
    "\\\n",
    "[set ::hit 1]",
    "$x",
    "a|b",
    "a\nb",
    "caf\xe9",
    "a} 0; set ::hit 1; list {",
};

class LocationForms : public testing::Test, protected FORM_READER {};

TEST_F(LocationForms, EachKindHasItsForm) {
    std::vector<std::string> forms;
    for (const SCHEMA_POINTER& schema : one_of_each_kind("a|b.v", "t")) {
        forms.push_back(form_of(*schema));
    }
    const std::string waveform = R"({ Waveform "a\|b.v" "t" "10.0 ns" "1.234567 us" "t" })";
    const std::vector<std::string> expected = {
        R"({ Text "a\|b.v" 12 3 1 0 })",
        waveform,
        R"({ Report "a\|b.v" "Simulator" "t" "t" "t" "t" )" + waveform + R"( "t" })",
        R"({ Schematic "a\|b.v" { { 1 2 3 -4 "t" "t" } } })",
        R"({ Assignment "a\|b.v" 1 { { -2 "t" } { 0 "first" } { 0 "t" } } })",
        R"({ "Morvane" "a\|b.v" "t" { t {t y } first {} t {} } { t   } {    } "t" })",
        R"({ "Sarvik" "a\|b.v" "t" { first t } "t" })",
        R"({ Pellick "a\|b.v" { first t } })",
        R"({ Advisor "a\|b.v" "t" })",
    };
    EXPECT_EQ(forms, expected);
}

TEST_F(LocationForms, AnyTextReadsBack) {
    for (const std::string& text : HOSTILE_TEXTS) {
        for (const SCHEMA_POINTER& schema : one_of_each_kind(text, text)) {
            SCOPED_TRACE(form_of(*schema));
            const SCHEMA_POINTER copy = read(form_of(*schema));
            ASSERT_NE(copy, nullptr) << result();
            EXPECT_TRUE(*copy == *schema && *schema == *copy);
            if (const auto* mapped = dynamic_cast<const MSG_TUI_LOCATION_SCHEMA*>(copy.get())) {
                EXPECT_EQ(mapped->get_node_list()[0].destination_name_list, (std::vector<std::string>{text, "y"}));
            } else {
                EXPECT_EQ(form_of(*copy), form_of(*schema));
            }
        }
    }
    EXPECT_EQ(Tcl_GetVar(interp(), "hit", TCL_GLOBAL_ONLY), nullptr);
}

// A new object of the schema, labelled with the text.
template <class OBJECT, class... ARGUMENTS>
OBJECT& add_object(MSG_GEN_LOCATION_SCHEMA& schema, const std::string& text, const ARGUMENTS&... arguments) {
    auto* object = new OBJECT(arguments...);
    object->set_label(text);
    schema.add_object(object);
    return *object;
}

// A generic schema with the text in the text fields of its objects of the kinds that have any.
std::unique_ptr<MSG_GEN_LOCATION_SCHEMA> generic_schema(const std::string& source, const std::string& text) {
    auto schema = std::make_unique<MSG_GEN_LOCATION_SCHEMA>(source);
    schema->set_annotation(text);
    auto& node = add_object<MSG_GEN_LOC_NODE>(*schema, text);
    node.set_instance_name(text);
    node.set_tooltip_str(text);
    node.set_label_str(text);
    add_object<MSG_GEN_LOC_INSTANCE>(*schema, text).set_instance_name(text);
    add_object<MSG_GEN_LOC_REGION>(*schema, text).set_region_name(text);
    auto& clock = add_object<MSG_GEN_LOC_CLOCK>(*schema, text);
    clock.set_name(text);
    clock.set_sdc_location(text);
    add_object<MSG_GEN_LOC_CLOCK_CONNECTION>(*schema, text).set_clock_connection_type(text);
    auto& fanout = add_object<MSG_GEN_LOC_FANOUT_NET>(*schema, text);
    fanout.set_src_node(text);
    fanout.set_oterm_node(text);
    add_object<MSG_GEN_LOC_DIAGRAM_BLOCK>(*schema, text).set_instance_name(text);
    add_object<MSG_GEN_LOC_LIB_LOCATION>(*schema, text, text, text, text);
    add_object<MSG_GEN_LOC_CHECKPOINT>(*schema, text, text);
    return schema;
}

// A warning with a location of every kind, the text in each text field of each.
std::unique_ptr<MSG_POST> located_warning(const std::string& text) {
    auto message = std::make_unique<MSG_W>();
    message->set_msg_text(text.c_str());
    std::vector<SCHEMA_POINTER> schemas = one_of_each_kind(text, text);
    schemas.push_back(generic_schema(text, text));
    for (SCHEMA_POINTER& schema : schemas) {
        EXPECT_TRUE(message->add_location(new MSG_LOCATION(text, schema.release(), text)));
    }
    return message;
}

std::vector<const MSG_LOCATION*> locations_of(const MSG_POST& message) {
    return {message.begin_location(), message.end_location()};
}

// What a message is after its Tcl form has been read, after a text message file and after the message database.
TEST_F(LocationForms, AnyTextTakesEveryRoadUnchanged) {
    MSG_DISPLAY_SPY spy;
    MSG_REPORT& report = *msg_get_default_report();
    MSG_DISPLAY* const display = report.get_display();
    report.set_display(&spy);
    std::vector<std::string> texts(std::begin(HOSTILE_TEXTS), std::end(HOSTILE_TEXTS));
    texts.insert(texts.end(), {"a\r\nb", "\n", "a\\nb\n", "\"a\nb\""});
    int number = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string name = "roads" + std::to_string(number++);
        const std::unique_ptr<MSG_POST> original = located_warning(text);
        const std::string form = form_of(*original);
        const std::unique_ptr<MSG_POST> direct =
            msg_read_tcl_form(interp(), Tcl_GetString(Tcl_NewStringObj(form.c_str() + 1, int(form.size()) - 2)));
        ASSERT_NE(direct, nullptr) << result();

        MSG_REPORT_FILE text_file(name + ".log");
        ASSERT_TRUE(text_file.write_message(original.get()));
        text_file.close_stream_if_open();
        ASSERT_TRUE(text_file.read_messages());

        report.set_report_file(FIO_PATH(name + ".zmsg"));
        const std::unique_ptr<MSG_POST> posted(original->clone());
        posted->post();
        report.flush_message_queue();
        MSG_REPORT_FILE database(name + ".zmsg");
        ASSERT_TRUE(database.read_messages());

        for (const MSG_POST* copy : {direct.get(), *text_file.begin_messages(), *database.begin_messages()}) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->get_msg_text(), text);
            const std::vector<const MSG_LOCATION*> written = locations_of(*original);
            const std::vector<const MSG_LOCATION*> read = locations_of(*copy);
            ASSERT_EQ(read.size(), written.size());
            for (size_t i = 0; i < read.size(); ++i) {
                EXPECT_TRUE(*read[i] == *written[i]) << form_of(*read[i]);
                // A delay of the mapped netlist loses its first blank in every form, by design.
                const bool loses_a_blank = written[i]->get_location()->get_location_type() == MSG_LOCATION_TUI;
                EXPECT_EQ(form_of(*read[i]), form_of(loses_a_blank ? *locations_of(*direct)[i] : *written[i]));
            }
        }
    }
    report.set_display(display);
}

TEST_F(LocationForms, TclSeesEachFormAsOneWordOfThreeElements) {
    std::string script = "set seen 0\nproc take {form} { incr ::seen [expr {[llength $form] == 3}] }\n";
    int count = 0;
    for (const std::string& text : HOSTILE_TEXTS) {
        for (SCHEMA_POINTER& schema : one_of_each_kind(text, text)) {
            script += "take " + form_of(MSG_LOCATION(text, schema.release(), text)) + "\n";
            ++count;
        }
    }
    brenvox_testing::write_file("forms.tcl", script + "puts \"$seen [info exists hit]\"\n");
    EXPECT_EQ(brenvox_testing::output_of({"tclsh", "forms.tcl"}), std::to_string(count) + " 0\n");
}

TEST_F(LocationForms, MalformedFormsAreRefusedWithTheirReason) {
    const auto word_count = [](const std::string& name) {
        return "wrong number of args to " + name + "::from_tcl_string";
    };
    const std::string no_integer = "expected integer but got \"x\"";
    const std::pair<std::string, std::string> cases[] = {
        {"Text", ""},
        {"text a 1 2 0 0", "illegal location type text"},
        {"Bad a", "illegal location type Bad"},
        {"Text a 1 2 0", ""},
        {"Text a 1 2 0 x", no_integer},
        {"Waveform a n 1ns 2ns", ""},
        {"Report a Compiler b c d e", word_count("MSG_RPW_LOCATION_SCHEMA")},
        {"Report a None b c d e { Advisor a b }", "bad report type None"},
        {"Schematic a", ""},
        {"Schematic a { { 1 2 3 4 n } }", ""},
        {"Schematic a { { 1 2 3 x n k } { 1 2 3 4 n k } }", no_integer},
        {"Assignment a 1", word_count("MSG_ASE_LOCATION_SCHEMA")},
        {"Assignment a x {}", no_integer},
        {"Assignment a 1 { { 0 a } { 1 b c } }", word_count("MSG_ASE_INAME")},
        {R"(Assignment a 1 "{")", "unmatched open brace in list"},
        {"Morvane a ns {} {} {}", ""},
        {R"(Morvane a ns "a} 0; list {" {} {} m)", R"(Unable to reconstruct node names a} 0; list {)"},
        {R"(Morvane a ns {a {x}y} {} {} m)", R"(Unable to reconstruct node names a {x}y)"},
        {R"(Morvane a ns {a \{b "c} {} {} m)", R"(Unable to reconstruct node names a {b \"c)"},
        {R"(Morvane a ns {a {}} {} {"1} m)", R"(Unable to reconstruct IC Delay \"1)"},
        {"Sarvik a ns {}", ""},
        {R"(Sarvik a ns {"a"b} m)", R"(Unable to reconstruct node names \"a\"b)"},
        {"Pellick a", word_count("MSG_PPL_LOCATION_SCHEMA")},
        {"Advisor a b c", word_count("MSG_OAW_LOCATION_SCHEMA")},
    };
    for (const auto& [elements, reason] : cases) {
        EXPECT_EQ(read("{" + elements + "}"), nullptr) << elements;
        EXPECT_EQ(result(), reason) << elements;
    }
}

TEST_F(LocationForms, LooseFormsAreNormalised) {
    const std::pair<std::string, std::string> cases[] = {
        {"{Text a 1 2 7 1}", R"({ Text "a" 1 2 1 1 })"},
        {"{Text a 1 2 0 2}", R"({ Text "a" 1 2 0 0 })"},
        {"{Text a 1 2 0 -1}", R"({ Text "a" 1 2 0 -1 })"},
        {"{Waveform a n {1 GHz} 20ns c}", R"({ Waveform "a" "n" "1.0 ns" "20.0 ns" "c" })"},
        {"{Report a KESSEL b c d e { Nothing x }}", R"({ Report "a" "Kessel" "b" "c" "d" "e" { } "" })"},
        {R"({Pellick a "a {b c} \[d\] e\\f {"})", R"({ Pellick "a" { a "\{b" "c\}" [d] e\f "\{" } })"},
        {"{Morvane a ns {{n 1} {x {y z}} m w {} {q}} {1 2 3} {{}} v}",
         R"({ "Morvane" "a" "ns" { "n 1" {x "y z" } m {w } } { 1 2 } { "\{\}"  } "v" })"},
    };
    for (const auto& [loose, normal] : cases) {
        const SCHEMA_POINTER schema = read(loose);
        ASSERT_NE(schema, nullptr) << loose;
        EXPECT_EQ(form_of(*schema), normal);
    }
}

TEST_F(LocationForms, DelaysStayWithTheirNodes) {
    MSG_TUI_LOCATION_SCHEMA schema("a");
    schema.push_back_node_info({"a", "", "1 to 2", {}});
    schema.push_back_node_info({"b", "1.2 ns", " ", {}});
    EXPECT_EQ(form_of(schema), R"({ "Morvane" "a" "" { a {} b {} } { "" 1.2ns } { "1to 2"  } "" })");
    EXPECT_TRUE(*read(form_of(schema)) == schema);
}

TEST_F(LocationForms, TimesKeepEveryPicosecond) {
    for (const int64_t time :
         {int64_t{0}, int64_t{1234567}, int64_t{1'000'000'000'001}, std::numeric_limits<int64_t>::max()}) {
        const SCHEMA_POINTER copy = read(form_of(MSG_WED_LOCATION_SCHEMA("a", "n", -time, time, "")));
        EXPECT_EQ(copy->cast_to_wed()->get_start_time(), -time);
        EXPECT_EQ(copy->cast_to_wed()->get_end_time(), time);
    }
}

TEST_F(LocationForms, NestingIsBounded) {
    const auto levels_read = [this](int levels) {
        std::string form;
        for (int i = 0; i < levels; ++i) {
            form += "{ Report a Compiler b c d e ";
        }
        const SCHEMA_POINTER top = read(form + "{}" + std::string(levels, '}'));
        int count = 0;
        for (auto* schema = top.get(); schema; schema = schema->cast_to_rpw()->get_nested_location_schema()) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(levels_read(100000), 1);
    EXPECT_EQ(levels_read(257), 256);
    EXPECT_EQ(levels_read(256), 256);
}

TEST_F(LocationForms, DamagedFormsAreRefusedOrReadAsSoundSchemas) {
    std::mt19937 random(1);
    const std::string damage = "{}\"\\ x";
    int accepted = 0;
    for (const SCHEMA_POINTER& schema : one_of_each_kind("a", "b {")) {
        for (int round = 0; round < 300; ++round) {
            std::string form = form_of(*schema);
            form[1 + random() % (form.size() - 2)] = damage[random() % damage.size()];
            SCHEMA_POINTER damaged;
            try {
                damaged = read(form);
            } catch (const std::invalid_argument&) {
                continue;  // no list any more, so no reader ever sees it
            }
            if (damaged) {
                ++accepted;
                EXPECT_TRUE(*read(form_of(*damaged)) == *damaged) << form;
            }
        }
    }
    EXPECT_GT(accepted, 100);
}

TEST_F(LocationForms, ALocationTakesOverTheSchemaAtAnAddress) {
    read("{Advisor a b}").release();
    const std::string address = result();
    const char* long_form[] = {"func", "name", "ignored", "object", address.c_str(), "surplus"};
    EXPECT_EQ(MSG_LOCATION::from_tcl_string(nullptr, interp(), 6, long_form), TCL_ERROR);
    EXPECT_EQ(result(), "");

    ASSERT_EQ(MSG_LOCATION::from_tcl_string(nullptr, interp(), 5, long_form), TCL_OK);
    std::unique_ptr<MSG_LOCATION> location(static_cast<MSG_LOCATION*>(result_address()));
    EXPECT_EQ(form_of(*location), R"({ "name" "object" { Advisor "a" "b" } })");

    const char* short_form[] = {"func", "name", "", "no address"};
    ASSERT_EQ(MSG_LOCATION::from_tcl_string(nullptr, interp(), 4, short_form), TCL_OK);
    location.reset(static_cast<MSG_LOCATION*>(result_address()));
    EXPECT_EQ(form_of(*location), R"({ "name" "" { } })");
}

}  // namespace
