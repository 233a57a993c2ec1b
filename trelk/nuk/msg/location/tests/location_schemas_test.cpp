#include <gtest/gtest.h>

#include <algorithm>

#include "testing/internal_error.h"
#include "trelk/nuk/msg/location/msg_gio_object.h"
#include "trelk/nuk/msg/location/tests/location_fixture.h"

namespace {

TEST(Location, CopiesOwnTheirSchemas) {
    auto original = std::make_unique<MSG_LOCATION>("a.v", new MSG_TEXT_LOCATION_SCHEMA("a.v", 12, 3), "top");
    const MSG_LOCATION copy(*original);
    MSG_LOCATION assigned("b.v", new MSG_LOCATION_SCHEMA("b.v"));
    assigned = *original;
    original.reset();
    EXPECT_TRUE(assigned == copy && copy.switch_focus());

    std::string text = "stale";
    assigned.get_location_text(&text);
    EXPECT_EQ(text, "a.v, a.v(12), top");
    MSG_LOCATION("a.v", new MSG_LOCATION_SCHEMA("a.v")).get_location_text(&text);
    EXPECT_EQ(text, "a.v, a.v, ");

    assigned = MSG_LOCATION();
    EXPECT_EQ(assigned.get_location(), nullptr);
    EXPECT_FALSE(assigned.switch_focus());
}

TEST(Location, MatchingIgnoresOnlyTheSchemasSources) {
    const auto at = [](const char* name, const char* source, int line, const char* object) {
        return MSG_LOCATION(name, new MSG_TEXT_LOCATION_SCHEMA(source, line, 0), object);
    };
    const MSG_LOCATION location = at("n", "a.v", 1, "o");
    EXPECT_TRUE(location != at("n", "b.v", 1, "o") && location.match_loc(at("n", "b.v", 1, "o")));
    for (const MSG_LOCATION& other :
         {at("m", "a.v", 1, "o"), at("n", "a.v", 2, "o"), at("n", "a.v", 1, "p"), MSG_LOCATION("n", nullptr, "o")}) {
        EXPECT_FALSE(location == other || location.match_loc(other) || other.match_loc(location)) << form_of(other);
    }
}

TEST(LocationSchema, EachKindEqualsItsCloneAndNothingElse) {
    const auto schemas = one_of_each_kind("a", "t");
    const auto other_texts = one_of_each_kind("a", "u");
    const auto other_sources = one_of_each_kind("b", "t");
    for (size_t i = 0; i < schemas.size(); ++i) {
        const MSG_LOCATION_SCHEMA& schema = *schemas[i];
        SCOPED_TRACE(form_of(schema));
        const SCHEMA_POINTER clone(schema.clone_location_schema());
        EXPECT_EQ(form_of(*clone), form_of(schema));
        EXPECT_EQ(std::ranges::count_if(schemas, [&](const auto& other) { return *clone == *other; }), 1);
        EXPECT_FALSE(schema == *other_sources[i]);
        EXPECT_EQ(schema == *other_texts[i], schema.get_location_type() == MSG_LOCATION_TEXT);  // which has no texts
    }
}

TEST(LocationSchema, SomeFieldsTakeNoPartInComparison) {
    const MSG_TEXT_LOCATION_SCHEMA text("a", 1, 2, 3, 4);
    MSG_TEXT_LOCATION_SCHEMA other_text = text;
    other_text.set_text_type(MSG_TEXT_LOCATION_SCHEMA::TEXT_TYPE_ALTERNATE);
    EXPECT_TRUE(text == other_text);
    other_text.set_column_end(1 << 30);
    EXPECT_FALSE(text == other_text);
    EXPECT_EQ(other_text.get_column_end(), -(1 << 30));

    MSG_PPL_LOCATION_SCHEMA pins;
    pins.push_back_location_name("PIN_A1");
    EXPECT_TRUE(pins == MSG_PPL_LOCATION_SCHEMA());
    pins.set_option_enum(1);
    EXPECT_FALSE(pins == MSG_PPL_LOCATION_SCHEMA());

    const std::vector<std::string> destinations = {"x"};
    MSG_TUI_LOCATION_SCHEMA placed;
    placed.push_back_dest_node_name("n", &destinations);
    placed.set_view_type_enum(1);
    MSG_TUI_LOCATION_SCHEMA mapped;
    mapped.push_back_node_name("n");
    EXPECT_TRUE(placed == mapped);
    EXPECT_EQ(placed.get_source_position(), "Morvane (After Placement)");

    const auto report = [](const char* user, const char* variation) {
        return MSG_RPW_LOCATION_SCHEMA("a", nullptr, MSG_RPW_LOCATION_SCHEMA::REPORT_KESSEL, "", user, variation, "");
    };
    EXPECT_TRUE(report("ann", "v") == report("bob", "v"));
    EXPECT_FALSE(report("ann", "v") == report("ann", "w"));
}

TEST(LocationSchema, PositionsAreToldInWords) {
    std::vector<std::string> positions;
    for (const SCHEMA_POINTER& schema : one_of_each_kind("a", "t")) {
        positions.push_back(schema->get_source_position());
    }
    EXPECT_EQ(positions,
              (std::vector<std::string>{"line 12, column 3", "Waveform", "Simulation Report - Simulation Waveforms",
                                        "Schematic", "Brindor [ Category: All, <Multiple names> ]",
                                        "Morvane (After Mapping)", "Sarvik", "ashcot", "Advisor"}));
    EXPECT_EQ(MSG_TEXT_LOCATION_SCHEMA("a", 12, -1).get_source_position(), "line 12");
    EXPECT_EQ(MSG_RPW_LOCATION_SCHEMA("a", "Layout").get_source_position(), "Compilation Report - Layout");
    EXPECT_EQ(MSG_ASE_LOCATION_SCHEMA(26).get_source_position(), "Brindor [ Category:  ]");

    MSG_ASE_LOCATION_SCHEMA assignment(25);
    assignment.push_back_node_name("a|b");
    EXPECT_EQ(assignment.get_source_position(), "Brindor [ Category: Pennark Timing, Name: a|b ]");
    EXPECT_TRUE(assignment.get_iname(1) == MSG_ASE_INAME());
}

TEST(LocationSchema, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(MSG_TEXT_LOCATION_SCHEMA().cast_to_wed(), "to an incompatible type: cast_to_wed()");
    EXPECT_INTERNAL_ERROR(form_of(MSG_LOCATION_SCHEMA()), "should not call MSG_LOCATION_SCHEMA::to_tcl_string()");
    EXPECT_INTERNAL_ERROR(MSG_GED_LOCATION_SCHEMA().add(nullptr), "object != NULL");
}

TEST(ReportSchema, TheSourceGivesTheType) {
    EXPECT_STREQ(MSG_RPW_LOCATION_SCHEMA().get_report_type_string(), "Compiler");
    const std::pair<std::string, const char*> cases[] = {
        {"db/Report_Window_02.set", "Simulator"},
        {"w3x", "Kessel"},
        {"w00", "None"},
        {"w05", nullptr},
        {"02", "Compiler"},
        {"Report", "Compiler"},
        {std::string(2000, 'w') + "02", "Compiler"},
    };
    for (const auto& [source, type] : cases) {
        EXPECT_STREQ(MSG_RPW_LOCATION_SCHEMA(source).get_report_type_string(), type) << source;
    }
    EXPECT_EQ(form_of(MSG_RPW_LOCATION_SCHEMA("w05")), R"x({ Report "w05" "(null)" "" "" "" "" { } "" })x");
}

TEST(ReportSchema, CanBeReplacedByItsOwnNestedSchema) {
    const MSG_OAW_LOCATION_SCHEMA advice("c");
    const MSG_RPW_LOCATION_SCHEMA inner("w02", &advice);
    MSG_RPW_LOCATION_SCHEMA outer("w03", &inner);
    outer.set_nested_location_schema(nullptr);
    outer.set_nested_location_schema(outer.get_nested_location_schema());
    outer = *outer.get_nested_location_schema()->cast_to_rpw();
    EXPECT_EQ(form_of(outer), form_of(inner));
}

TEST(SchematicSchema, TakesAnItemFromAGraphicObject) {
    struct SYMBOL : GIO_OBJECT {
        void get_bounding_rectangle(int* edges) const override {
            std::ranges::copy(std::vector{10, 20, 30, 40}, edges);
        }
        const std::string* get_instance_name() const override { return &name; }
        const std::string* get_keyword() const override { return nullptr; }
        std::string name = "adder";
    } const symbol;
    MSG_GED_LOCATION_SCHEMA schema;
    schema.add(&symbol);
    EXPECT_EQ(form_of(*schema.get_locate_begin()), R"({ 20 10 30 40 "adder" "" })");
}

TEST(NetlistSchema, SwitchingAModeOffLeavesOtherModesAlone) {
    MSG_RUI_LOCATION_SCHEMA schema;
    schema.set_drc_src_dst_mode(true);
    schema.set_drc_mode(false);
    EXPECT_TRUE(schema.is_drc_mode() && schema.is_drc_src_dst_mode());
    schema.set_drc_mode(true);
    schema.set_drc_src_dst_mode(false);
    EXPECT_EQ(schema.get_view_mode(), "DRC_MODE");
    schema.set_drc_mode(false);
    EXPECT_EQ(schema.get_view_mode(), "");
}

}  // namespace
