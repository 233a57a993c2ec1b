#include <gtest/gtest.h>

#include "testing/internal_error.h"
#include "trelk/nuk/msg/location/generic/tests/gen_loc_samples.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/msg_post.h"

namespace {

using namespace gen_loc_samples;
using enum MSG_GEN_LOC_OBJ::OBJ_TYPES;

// Notes "n" for a node, "n0" for one without an id, "c" for a clock and "i" for an instance.
struct TRAIL : MSG_GEN_LOC_OBJ_VISITOR {
    void visit_node(const MSG_GEN_LOC_NODE& node) override { text += node.get_node_id() == 0 ? "n0 " : "n "; }
    void visit_clock(const MSG_GEN_LOC_CLOCK&) override { text += "c "; }
    void visit_instance(const MSG_GEN_LOC_INSTANCE&) override { text += "i "; }

    std::string text;
};

TEST(GenLocObjects, CopiesAreCompleteAndOutliveTheOriginal) {
    auto schema = schema_of_every_kind();
    const std::string form = form_of(*schema);
    const std::unique_ptr<MSG_LOCATION_SCHEMA> clone(schema->clone_location_schema());
    MSG_GEN_LOCATION_SCHEMA assigned("other.v");
    assigned.add_object(new MSG_GEN_LOC_NODE);
    assigned = *schema;
    schema.reset();
    const MSG_GEN_LOCATION_SCHEMA& itself = assigned;
    assigned = itself;

    EXPECT_EQ(form_of(*clone), form);
    EXPECT_EQ(form_of(assigned), form);
}

// Far deeper than a recursion over the tree would survive.
TEST(GenLocObjects, TreesOfAnyDepthAreCopiedWrittenAndDeleted) {
    // The form of n lists is n - 1 openings, the innermost list and n - 1 endings, as two levels show.
    const std::string one = form_of(*nested_node_lists(1));
    const std::string two = form_of(*nested_node_lists(2));
    const size_t inner = two.find(one);
    ASSERT_NE(inner, std::string::npos);
    const std::string opening = two.substr(0, inner);
    const std::string ending = two.substr(inner + one.size());

    constexpr size_t DEPTH = 200'000;
    std::string expected;
    for (size_t level = 1; level < DEPTH; ++level) {
        expected += opening;
    }
    expected += one;
    for (size_t level = 1; level < DEPTH; ++level) {
        expected += ending;
    }

    auto lists = nested_node_lists(DEPTH);
    EXPECT_TRUE(form_of(*lists) == expected);
    const std::unique_ptr<MSG_GEN_LOC_OBJ> clone(lists->clone());
    lists.reset();
    EXPECT_TRUE(form_of(*clone) == expected);

    MSG_GEN_LOCATION_SCHEMA schema("a.v");
    schema.add_object(nested_node_lists(DEPTH).release());
    schema.add_object(nested_node_lists(3).release());
    const std::unique_ptr<MSG_LOCATION_SCHEMA> schema_clone(schema.clone_location_schema());
    EXPECT_TRUE(form_of(*schema_clone) == form_of(schema));
    EXPECT_NE(form_of(schema).find(expected + " " + form_of(*nested_node_lists(3))), std::string::npos);

    // The kinds of a tree are those of its leaves.
    EXPECT_EQ(clone->get_base_type(), MSG_GEN_LOC_OBJ::BASE_NONE);
    auto* innermost = static_cast<MSG_GEN_LOC_NODE_LIST*>(clone.get());
    while (innermost->get_nodes_begin() != innermost->get_nodes_end()) {
        innermost = static_cast<MSG_GEN_LOC_NODE_LIST*>(*innermost->get_nodes_begin());
    }
    innermost->add_node(new MSG_GEN_LOC_NODE);
    innermost->add_node(new MSG_GEN_LOC_REGION);
    EXPECT_EQ(clone->get_base_type(), MSG_GEN_LOC_OBJ::BASE_NODE | MSG_GEN_LOC_OBJ::BASE_REGION);
    EXPECT_EQ(schema.get_object_types(), MSG_GEN_LOC_OBJ::BASE_NONE);
}

TEST(GenLocObjects, BaseTypes) {
    const unsigned expected[] = {0x1, 0x3,  0x80, 0,    0,     0, 0, 0x2,   0,    0x4,
                                 0x8, 0x10, 0x20, 0x40, 0x100, 0, 0, 0x200, 0x400};
    for (size_t type = 0; type < FORMS.size(); ++type) {
        EXPECT_EQ(read_object(FORMS[type])->get_base_type(), expected[type]) << type;
    }
    EXPECT_EQ(schema_of_every_kind()->get_object_types(), 0x7FFu);
}

TEST(GenLocObjects, ANodeIsAtMostOneKindOfPort) {
    MSG_GEN_LOC_NODE node;
    node.set_output_port_type(DB_OUTPUT_PORT_TYPE(1));
    node.set_input_port_type(boost::none);
    EXPECT_TRUE(node.is_output_port());
    EXPECT_FALSE(node == MSG_GEN_LOC_NODE());
    node.set_input_port_type(DB_INPUT_PORT_TYPE(1));
    EXPECT_FALSE(node.is_output_port());
    node.set_input_port_type(boost::none);
    EXPECT_TRUE(node == MSG_GEN_LOC_NODE());
}

TEST(GenLocObjects, SettersDeleteWhatTheyReplaceButNotWhatTheyAreGivenAgain) {
    struct WATCHED : MSG_GEN_LOC_INSTANCE {
        std::shared_ptr<int> token;
    };
    const auto token = std::make_shared<int>();
    const auto watched = [&] {
        auto* instance = new WATCHED;
        instance->token = token;
        return instance;
    };
    MSG_GEN_LOC_PARTITION partition;
    partition.set_root_entities({watched(), watched(), watched()});
    const MSG_GEN_LOC_PARTITION copy = partition;
    EXPECT_TRUE(copy == partition);
    partition.get_root_entity()->set_instance_hname_id(7);
    EXPECT_FALSE(copy == partition);
    partition.set_root_entity(partition.get_root_entity());
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_EQ(partition.get_root_entity_id(), 7u);

    MSG_GEN_LOC_FANOUT_NET net;
    net.set_src_node("first");
    net.set_src_node("second");
    net.set_src_node(net.get_src_node());
    net.add_destination_node(nullptr);
    EXPECT_EQ(net.get_src_node()->get_instance_name(), "second");
    EXPECT_FALSE(net.has_destination_nodes());
}

TEST(GenLocObjects, ALibraryLocationKeepsItsOwnLabel) {
    MSG_GEN_LOC_LIB_LOCATION target("top|a");
    target.set_label("mine");
    const MSG_GEN_LOC_LIB_LOCATION source("work", "adder");
    EXPECT_FALSE(target == source);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.get_label(), "mine");
}

TEST(GenLocVisitor, ReachesThePartsInOrder) {
    const std::pair<int, const char*> cases[] = {
        {OBJ_NODE_LIST, "n i "},           {OBJ_FANOUT_NET, "n n0 n "},         {OBJ_CONNECTION, "n n0 "},
        {OBJ_CLOCK_CONNECTION, "n n0 c "}, {OBJ_DETAILED_TIMING_PATH, "n n0 "}, {OBJ_PARTITION, "i "},
    };
    for (const auto& [type, expected] : cases) {
        TRAIL trail;
        read_object(FORMS[type])->accept_visitor(trail);
        EXPECT_EQ(trail.text, expected) << type;
    }
    TRAIL trail;
    read_object("6 {0 x} " + list_of(PATH + " " + PATH))->accept_visitor(trail);
    EXPECT_EQ(trail.text, "n n0 n n0 ");
}

TEST(GenLocVisitor, AnUnsupportedKindOrANullRootIsAnInternalError) {
    TRAIL trail;
    EXPECT_INTERNAL_ERROR(read_object(REGION)->accept_visitor(trail), "Locate to unsupported target");
    MSG_GEN_LOC_PARTITION partition;
    partition.set_root_entities({nullptr});
    EXPECT_INTERNAL_ERROR(partition.accept_visitor(trail), "entity");
}

TEST(GenLocMessages, ObjectsJoinTheLastGenericLocationOrStartOne) {
    MSG_W message;
    message.add_location(new MSG_LOCATION("no schema", nullptr));
    EXPECT_EQ(msg_get_gen_location_types(&message), 0u);
    msg_add_gen_loc_obj_to_msg(&message, new MSG_GEN_LOC_NODE);
    msg_add_gen_loc_obj_to_msg(&message, new MSG_GEN_LOC_REGION);
    ASSERT_EQ(message.get_num_location(), 2u);
    EXPECT_EQ(message.locations().back()->get_unmodified_source_name(), "loc");

    auto* last = new MSG_GEN_LOCATION_SCHEMA("b.v");
    message.add_location(new MSG_LOCATION("second", last));
    msg_add_gen_loc_obj_to_msg(&message, new MSG_GEN_LOC_INSTANCE);
    EXPECT_EQ(last->get_object_types(), 0x2u);
    EXPECT_EQ(msg_get_gen_location_types(&message), 0x7u);
    EXPECT_EQ(msg_get_gen_location_types(nullptr), 0u);
}

TEST(GenLocMessages, ATextLocationBecomesARange) {
    MSG_TEXT_LOCATION_SCHEMA text("a.v", 12, 3, 14, 1);
    text.set_halt();
    text.set_text_type(MSG_TEXT_LOCATION_SCHEMA::TEXT_TYPE_ALTERNATE);
    const std::unique_ptr<MSG_GEN_LOCATION_SCHEMA> schema(msg_convert_text_loc_schema_to_gen_loc_schema(&text));
    EXPECT_EQ(form_of(*schema), R"({ Generic "a.v" { { 10 { 0 ""} 12 3 14 1 1 0 }  }  "" })");
    EXPECT_EQ(msg_convert_text_loc_schema_to_gen_loc_schema(nullptr), nullptr);
}

}  // namespace
