#include <gtest/gtest.h>
#include <tcl.h>

#include <random>

#include "trelk/nuk/msg/location/generic/tests/gen_loc_samples.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

using namespace gen_loc_samples;

template <class KIND>
KIND read_as(const std::string& form) {
    const auto object = read_object(form);
    if (!object) {
        throw std::runtime_error("unreadable: " + form);
    }
    return dynamic_cast<KIND&>(*object);
}

template <class KIND>
KIND round_trip(KIND object) {
    return read_as<KIND>(form_of(object));
}

std::string rewritten(const std::string& form) {
    const auto object = read_object(form);
    return object ? form_of(*object) : "unreadable";
}

std::string nested_lists(size_t depth) {
    std::string form;
    for (size_t level = 0; level < depth; ++level) {
        form += "{1 {0 x} {";
    }
    return form + std::string(2 * depth, '}');
}

TEST(GenLocForm, EveryKindIsWrittenAsItWasRead) {
    for (size_t type = 0; type < FORMS.size(); ++type) {
        const std::string& form = FORMS[type];
        ASSERT_EQ(rewritten(form), form);
        EXPECT_EQ(read_object(form)->get_type(), static_cast<int>(type));
        EXPECT_EQ(rewritten(form.substr(1, form.size() - 2)), form);
    }
    MSG_GEN_LOC_NODE node;
    EXPECT_EQ(form_of(node), NEW_NODE);
}

TEST(GenLocForm, ElementsReachTheirFields) {
    const auto range = read_as<MSG_GEN_LOC_TEXT_LOCATION>(FORMS[MSG_GEN_LOC_OBJ::OBJ_TEXT_LOCATION]);
    EXPECT_EQ(range.get_line_end(), 14);
    EXPECT_EQ(range.get_column_end(), 5);
    EXPECT_EQ(read_as<MSG_GEN_LOC_CHIP_AREA>(FORMS[MSG_GEN_LOC_OBJ::OBJ_CHIP_AREA]).get_region(),
              MSG_GEN_LOC_CHIP_AREA::BOX({2, 3}, {5, 3}));
    EXPECT_EQ(read_as<MSG_GEN_LOC_INSTANCE>(INSTANCE).get_instance_hname_id(), 0xFFFFFFFD);
    EXPECT_TRUE(read_as<MSG_GEN_LOC_CLOCK>("15 {0 x} 1 a 2 b 3 yes").get_is_virtual());

    const auto both_ports = read_as<MSG_GEN_LOC_NODE>("0 {0 x} 0 0 1 2 0 0 a 0 b c 0");
    EXPECT_FALSE(both_ports.is_input_port());
    EXPECT_TRUE(both_ports.get_output_port_type() == DB_OUTPUT_PORT_TYPE(2));
}

TEST(GenLocForm, HostileTextsSurviveEveryStyle) {
    for (const std::string text : {"", " ", " a ", "a b", "\"", "a\"b", "{", "}", "} {", "\\", "a\\", "\\\n", "[x]",
                                   "$x", "a\nb", "\xff", "#"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(round_trip(MSG_GEN_LOC_CHECKPOINT(text)).get_checkpoint(), text);
        EXPECT_TRUE(round_trip(MSG_GEN_LOC_LIB_LOCATION(text, text, text)) ==
                    MSG_GEN_LOC_LIB_LOCATION(text, text, text));

        MSG_GEN_LOC_REGION region;
        region.set_region_name(text);
        EXPECT_EQ(round_trip(region).get_region_name(), text);
        MSG_GEN_LOC_DIAGRAM_BLOCK block;
        block.set_top(1);
        block.set_instance_name(text);
        EXPECT_EQ(round_trip(block).get_instance_name(), text);
        EXPECT_EQ(round_trip(block).get_top(), 1);
        MSG_GEN_LOC_CLOCK clock;
        clock.set_name(text);
        EXPECT_EQ(round_trip(round_trip(clock)).get_name(), text);
    }
}

TEST(GenLocForm, RefusesWhatNoObjectCouldHaveWritten) {
    for (const std::string& form : std::vector<std::string>{
             "", "{ }", "{", "x {0 x}", "19 {0 x}", "-1 {0 x}", "17 {0}", "17 {0 x y}", "17 {red x}", "12 {0 x} many",
             "10 {0 x} 1 1 1 1 0 2", "10 {0 x} 1 1 1 1 0 -1", "15 {0 x} 1 a 2 b 3 perhaps",
             "3 {0 x} " + REGION + " " + NODE + " 0 0 {}", "5 {0 x} 0 0 " + PATH + " " + NODE + " {}",
             "16 " + NODE + " type {}", "16 {} type {}"}) {
        MSG_GEN_LOC_NODE untouched;
        MSG_GEN_LOC_OBJ* object = &untouched;
        EXPECT_EQ(MSG_GEN_LOC_OBJ::create_from_tcl_string(nullptr, form.c_str(), &object), TCL_ERROR) << form;
        EXPECT_EQ(object, nullptr);
    }
}

TEST(GenLocForm, AnotherLengthGivesTheDefaults) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 {5 x} 1 2 3 4 1", R"({ 10 { 0 ""} -1 -1 -1 -1 0 0 })"},
        {"2 x", R"({ 2 { 0 ""} { } { } {  } })"},
        {"9 x", R"({ 9 { 0 ""} -1 ""})"},
        {"12 x", R"({ 12 { 0 ""} -1 })"},
        {"13 x", R"({ 13 { 0 ""} 1 1 0 0 })"},
        {"15 x", R"({ 15 { 0 ""} 0 {  } 0 {  } -1 0 })"},
        {"16 x", R"({ 16 { 3 { 0 ""} { } { } 0 4294967295 {  } } {  } {  }  })"},
    };
    for (const auto& [form, expected] : cases) {
        EXPECT_EQ(rewritten(form), expected);
    }
}

TEST(GenLocForm, AListEndsBeforeItsFirstBadEntry) {
    const std::string& clock_connection = FORMS[MSG_GEN_LOC_OBJ::OBJ_CLOCK_CONNECTION];
    const struct {
        std::string head, good, bad;
    } cases[] = {
        {"4 {0 x} 0 0 0", clock_connection, "{3 {0 x} {} {} slow 0 {}}"},
        {"4 {0 x} 0 0 0", CONNECTION, NODE},
        {"1 {0 x}", REGION, "{ }"},
        {"2 {0 x} {} {}", NODE, INSTANCE},
        {"3 {0 x} {} {} 0 0", CONNECTION, PATH},
        {"6 {0 x}", PATH, CONNECTION},
        {"8 {0 x}", INSTANCE, NODE},
        {"16 " + CONNECTION + " type", CLOCK, NODE},
    };
    for (const auto& [head, good, bad] : cases) {
        const std::string form = rewritten(head + " " + list_of(good + " " + bad + " " + good));
        EXPECT_EQ(form, rewritten(head + " " + list_of(good)));
        EXPECT_NE(form.find(list_of(good)), std::string::npos) << head;
    }
}

TEST(GenLocForm, NestingIsBounded) {
    EXPECT_TRUE(read_object(nested_lists(256)));
    EXPECT_FALSE(read_object(nested_lists(257)));
    EXPECT_FALSE(read_object(nested_lists(100000)));
}

TEST(GenLocForm, WhateverIsReadFromADamagedFormCanBeWrittenAndReadAgain) {
    constexpr std::string_view NOISE = "{}\"\\ 0123456789-x";
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round) {
        std::string form = FORMS[random() % FORMS.size()];
        form[random() % form.size()] = NOISE[random() % NOISE.size()];
        if (const auto object = read_object(form)) {
            ASSERT_EQ(rewritten(form_of(*object)), form_of(*object)) << form;
        }
    }
}

class GenLocSchemaForm : public testing::Test {
protected:
    ~GenLocSchemaForm() override { Tcl_DeleteInterp(m_interp); }

    // Through the factory of all schema kinds. The elements come without the outer braces.
    std::unique_ptr<MSG_LOCATION_SCHEMA> read_schema(const std::string& elements) {
        int count = 0;
        const char** words = nullptr;
        EXPECT_EQ(Tcl_SplitList(m_interp, ("func " + elements).c_str(), &count, &words), TCL_OK);
        int64_t address = 0;
        if (MSG_LOCATION_SCHEMA::from_tcl_string(nullptr, m_interp, count, words) == TCL_OK) {
            ytcl_get_ptr(nullptr, result().c_str(), &address);
        }
        Tcl_Free(reinterpret_cast<char*>(words));
        return std::unique_ptr<MSG_LOCATION_SCHEMA>(reinterpret_cast<MSG_LOCATION_SCHEMA*>(address));
    }

    std::string result() const { return Tcl_GetStringResult(m_interp); }

    Tcl_Interp* m_interp = Tcl_CreateInterp();
};

TEST_F(GenLocSchemaForm, CarriesSourceObjectsAndAnnotation) {
    MSG_GEN_LOCATION_SCHEMA empty("a.v");
    empty.set_annotation("n");
    EXPECT_EQ(form_of(empty), R"({ Generic "a.v" {  }  "n" })");

    const auto schema = schema_of_every_kind();
    schema->set_annotation("} \"[exit]\\");
    const std::string form = form_of(*schema);
    const auto copy = read_schema(form.substr(1, form.size() - 2));
    ASSERT_TRUE(copy);
    EXPECT_EQ(form_of(*copy), form);
    EXPECT_EQ(copy->cast_to_gen()->get_annotation(), schema->get_annotation());
}

TEST_F(GenLocSchemaForm, FailsOnAWrongWordCountOrABadObject) {
    EXPECT_FALSE(read_schema("Generic a.v {}"));
    EXPECT_EQ(result(), "wrong number of args to MSG_GEN_LOCATION_SCHEMA::from_tcl_string");
    EXPECT_FALSE(read_schema("Generic a.v {" + NODE + " {12 {0 x} many}} n"));
    EXPECT_EQ(result(), "expected integer but got \"many\"");
}

}  // namespace
