#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <typeinfo>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/msg/location/generic/tests/gen_loc_samples.h"
#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"
#include "trelk/nuk/msg/message/msg_null.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"
#include "trelk/nuk/pdb/pdb_errc.h"
#include "trelk/nuk/pdb/pdb_io.h"

namespace {

using namespace brenvox_testing;
using namespace gen_loc_samples;

constexpr const char* SEGMENT_FILE = "./top.messages.odb";
constexpr uint32_t CHUNK_SIZE = 1 << 16;

template <class T>
void transfer_root(PDB_BASE_SEGMENT& segment, void*& root) {
    segment.xfr_ptr(root, *T::pdb_thunk());
}

template <class T>
void store(T& object) {
    PDB_ARCHIVE archive("./top.");
    void* root = &object;
    pdb_write_ptr(archive, "messages", ".odb", transfer_root<T>, root, CHUNK_SIZE, PDB_NO_COMPRESSION,
                  CLW_ZLIB_COMPRESSION);
}

template <class T>
std::unique_ptr<T> load() {
    PDB_ARCHIVE archive("./top.");
    void* root = nullptr;
    pdb_read_ptr(archive, "messages", ".odb", transfer_root<T>, root);
    return std::unique_ptr<T>(static_cast<T*>(root));
}

std::string words(std::initializer_list<int32_t> values) {
    return {reinterpret_cast<const char*>(std::data(values)), values.size() * sizeof(int32_t)};
}

std::string text(const std::string& characters) {
    return words({static_cast<int32_t>(characters.size())}) + characters;
}

template <class T>
testing::AssertionResult is_stored_with(T&& object, const std::string& bytes) {
    store(object);
    return testing::AssertionResult(read_file(SEGMENT_FILE).find(bytes) != std::string::npos);
}

template <class SCHEMA, class... ARGUMENTS>
SCHEMA& add_schema(MSG_POST& message, const ARGUMENTS&... arguments) {
    auto* schema = new SCHEMA(arguments...);
    message.add_location(new MSG_LOCATION("name", schema, "object"));
    return *schema;
}

void add_every_schema(MSG_POST& message) {
    const std::string source = "a.v";
    auto& range = add_schema<MSG_TEXT_LOCATION_SCHEMA>(message, source, 1, 2, 3, -4);
    range.set_halt();
    add_schema<MSG_WED_LOCATION_SCHEMA>(message, source, "node", 5, int64_t{1} << 40, "golden");
    add_schema<MSG_RPW_LOCATION_SCHEMA>(message, source, &range, MSG_RPW_LOCATION_SCHEMA::REPORT_SIMULATOR, "point",
                                        "user", "variation", "db")
        .set_section_name("section");
    add_schema<MSG_GED_LOCATION_SCHEMA>(message, source).add({1, 2, 3, 4, "instance", "keyword"});
    add_schema<MSG_ASE_LOCATION_SCHEMA>(message, 2).add_iname("top|a", 3);
    add_schema<MSG_OAW_LOCATION_SCHEMA>(message, source).push_back_node_name("advice");

    auto& mapped = add_schema<MSG_TUI_LOCATION_SCHEMA>(message, source);
    mapped.push_back_node_info({"node", "1ns", "2ns", {"first", "second"}});
    mapped.set_delay_notation("notation");
    mapped.set_view_mode("mode");
    auto& rtl = add_schema<MSG_RUI_LOCATION_SCHEMA>(message, source);
    rtl.push_back_node_name("node");
    rtl.set_delay_notation("notation");
    rtl.set_drc_mode(true);
    add_schema<MSG_PPL_LOCATION_SCHEMA>(message, source).push_back_node_name("pin");
    add_schema<MSG_GEN_LOCATION_SCHEMA>(message, *schema_of_every_kind());
}

std::unique_ptr<MSG_POST> sample_tree() {
    auto tree = std::make_unique<MSG_E>();
    tree->fill_args("Cannot open %1!s!/EMSG_OPEN", "a.v");
    tree->set_timestamp(int64_t{1} << 41);
    tree->set_source("tool");
    tree->set_hierarchy_path("top|a");
    tree->set_source_id(7);
    tree->set_flag(true);
    tree->add_tag(MSG_TAG_ENTITY, "adder");
    add_every_schema(*tree);
    for (MSG_POST* child :
         std::initializer_list<MSG_POST*>{new MSG_W, new MSG_I, new MSG_W_NULL, new MSG_I_NULL, new MSG_POST}) {
        tree->add_msg(child);
    }
    tree->set_id(1234);
    return tree;
}

std::vector<std::string> classes_of(const MSG_POST& tree) {
    std::vector<std::string> names = {typeid(tree).name()};
    for (const MSG_POST* child : tree.sub_messages()) {
        names.push_back(typeid(*child).name());
    }
    return names;
}

class Persistence : public testing::Test {
protected:
    ~Persistence() override { MSG_LOCATION_SCHEMA::garbage_collect_all_pdb_memory(); }
};

TEST_F(Persistence, ATreeOfEveryClassReachesAnotherProcess) {
    ASSERT_EQ(run_forked([] { store(*sample_tree()); }).exit_code, 0);
    const auto expected = sample_tree();
    const auto tree = load<MSG_POST>();

    EXPECT_EQ(form_of(*tree), form_of(*expected));
    EXPECT_EQ(classes_of(*tree), classes_of(*expected));
    EXPECT_EQ(tree->get_tags(), expected->get_tags());
    const auto are_equal = [](const MSG_LOCATION* left, const MSG_LOCATION* right) {
        return *left == *right && left->switch_focus() == right->switch_focus();
    };
    EXPECT_TRUE(std::ranges::equal(tree->locations(), expected->locations(), are_equal));

    const MSG_LOCATION_SCHEMA* first = tree->locations().front()->get_location();
    const MSG_LOCATION_SCHEMA* last = tree->locations().back()->get_location();
    EXPECT_EQ(&first->get_unmodified_source(), &last->get_unmodified_source());
    EXPECT_EQ(first->cast_to_text()->get_column_end(), -4);
}

TEST_F(Persistence, BaseClassesAreStoredByThemselves) {
    MSG_LOCATION location("name", new MSG_LOCATION_SCHEMA("a.v"));
    store(location);
    EXPECT_TRUE(*load<MSG_LOCATION>() == location);

    MSG_BASE base;
    base.fill_args("Go on?/HELP");
    store(base);
    EXPECT_EQ(load<MSG_BASE>()->get_help_id(), "HELP");
}

TEST_F(Persistence, BytesOfMessages) {
    MSG_W message;
    message.fill_args("a %1!s!/H", "b");
    message.set_severity_level(1);
    message.set_id(9);
    message.set_timestamp(5);
    message.set_source("tool");
    message.set_source_id(7);
    message.set_hidden(true);
    message.add_tag(MSG_TAG_FILE, "f");
    message.add_tag(MSG_TAG_LIBRARY, "l");
    const std::string base = text("a b") + text("a %1!s!") + text("b ") + words({1, 9}) + text("H");
    const std::string tags = words({2, MSG_TAG_LIBRARY}) + text("l") + words({MSG_TAG_FILE}) + text("f");
    EXPECT_TRUE(is_stored_with(message, base + words({5, 0, 0, 0, MSG_TYPE_WARNING}) + '\1' + text("tool") + '\0' +
                                            words({7, 0}) + '\0' + '\1' + '\0' + tags));
}

TEST_F(Persistence, BytesOfLocations) {
    EXPECT_TRUE(is_stored_with(MSG_IDENTIFIER("abc"), words({4}) + "abc"));
    EXPECT_TRUE(is_stored_with(MSG_GED_LOCATE_ITEM(1, 2, 3, 4, "", ""), words({1, 2, 3, 4, 0, 0})));

    MSG_TEXT_LOCATION_SCHEMA range("a.v", 1, 2, 3, -1);
    range.set_halt();
    EXPECT_TRUE(is_stored_with(range, words({1, 2, 3, -1}) + '\1' + words({0})));

    MSG_PPL_LOCATION_SCHEMA pins;
    pins.push_back_node_name("pin");
    pins.push_back_location_name("A1");
    pins.set_option_enum(6);
    EXPECT_TRUE(is_stored_with(pins, words({1}) + text("pin") + words({1}) + text("A1") + words({6})));

    MSG_TUI_LOCATION_SCHEMA nodes;
    nodes.set_delay_notation("d");
    nodes.set_view_type_enum(6);
    nodes.set_view_mode("m");
    EXPECT_TRUE(is_stored_with(nodes, words({0}) + text("d") + words({6}) + text("m")));
}

TEST_F(Persistence, BytesOfGenericObjects) {
    using enum MSG_GEN_LOC_OBJ::OBJ_TYPES;
    const std::pair<int, std::string> cases[] = {
        {OBJ_NODE, words({1, 3, -2, static_cast<int32_t>(4000000000), 1, 7, 0, 4}) + text("top|a") + text("tip") +
                       text("text") + words({255})},
        {OBJ_PATH, words({3, -1, 2, 1})},
        {OBJ_TEXT_LOCATION, words({12, 3, 14, 5}) + '\1' + words({1})},
        {OBJ_CHIP_AREA, words({2, 3, 5, 3})},
        {OBJ_CLOCK, words({1}) + text("clk") + words({2}) + text("a.sdc:3") + words({4, 1})},
    };
    for (const auto& [type, bytes] : cases) {
        EXPECT_TRUE(is_stored_with(*read_object(FORMS[type]), words({171}) + text("cp 1") + bytes)) << type;
    }
}

// What a read gives in a child, which may leave behind the objects of a refused file as the database does.
template <class T>
std::string outcome_of_load() {
    const CHILD_RESULT child = run_forked([] {
        try {
            std::fputs(load<T>() != nullptr ? "read" : "null", stdout);
        } catch (const BRENVOX_EXCEPTION& exception) {
            const bool corrupt = dynamic_cast<const PDB_CORRUPT_DATABASE_ERRC*>(&exception.error()) != nullptr;
            std::fputs(corrupt ? "corrupt" : "another error", stdout);
        }
    });
    return child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code);
}

TEST_F(Persistence, GenericObjectsNestAsDeepAsTheirTclFormsAndNoDeeper) {
    store(*nested_node_lists(256));
    EXPECT_EQ(outcome_of_load<MSG_GEN_LOC_NODE_LIST>(), "read");
    for (const size_t depth : {257, 200'000}) {
        store(*nested_node_lists(depth));
        EXPECT_EQ(outcome_of_load<MSG_GEN_LOC_NODE_LIST>(), "corrupt") << depth;
    }

    MSG_GEN_LOCATION_SCHEMA schema("a.v");
    schema.add_object(nested_node_lists(256).release());
    store(schema);
    EXPECT_EQ(outcome_of_load<MSG_GEN_LOCATION_SCHEMA>(), "read");
    schema.add_object(nested_node_lists(257).release());
    store(schema);
    EXPECT_EQ(outcome_of_load<MSG_GEN_LOCATION_SCHEMA>(), "corrupt");
}

// Each message owns its sub-messages, so that a chain of them is deleted one level inside the other.
std::unique_ptr<MSG_POST> nested_messages(size_t depth) {
    auto top = std::make_unique<MSG_E>();
    MSG_POST* bottom = top.get();
    for (size_t level = 1; level < depth; ++level) {
        auto* sub = new MSG_W;
        bottom->add_msg(sub);
        bottom = sub;
    }
    return top;
}

TEST_F(Persistence, MessagesNestAsDeepAsTheirTclFormsAndNoDeeper) {
    store(*nested_messages(256));
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "read");
    for (const size_t depth : {257, 200'000}) {
        const std::unique_ptr<MSG_POST> deep = nested_messages(depth);
        store(*deep);
        EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt") << depth;
    }
}

TEST_F(Persistence, AStoredMessageIsASubMessageOfOneMessageAtMost) {
    // Each tree is stored by a child, which ends without deleting what it could not delete.
    const auto store_in_child = [](const std::function<void(MSG_POST & top)>& build) {
        ASSERT_EQ(run_forked([&] {
                      auto* top = new MSG_E;
                      build(*top);
                      store(*top);
                  }).exit_code,
                  0);
    };
    store_in_child([](MSG_POST& top) {
        auto* shared = new MSG_W;
        top.add_msg(shared);
        top.add_msg(new MSG_I);
        top.add_msg(shared);
    });
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");
    store_in_child([](MSG_POST& top) { top.add_msg(&top); });
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");

    // Each message deletes its locations, and each location its schema.
    store_in_child([](MSG_POST& top) {
        auto* location = new MSG_LOCATION("name", new MSG_TEXT_LOCATION_SCHEMA("a.v", 1, 2, 3, 4), "object");
        auto* sub = new MSG_W;
        top.add_msg(sub);
        top.add_location(location);
        sub->add_location(location);
    });
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");
    store_in_child([](MSG_POST& top) {
        auto* schema = new MSG_TEXT_LOCATION_SCHEMA("a.v", 1, 2, 3, 4);
        top.add_location(new MSG_LOCATION("name", schema, "first"));
        top.add_location(new MSG_LOCATION("name", schema, "second"));
    });
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");
}

// A report-window schema that holds `depth` of them inside one another, the innermost one without a nested schema.
// Stored by a child, which ends without deleting the chain.
void store_report_schemas(size_t depth) {
    ASSERT_EQ(run_forked([depth] {
                  auto* top = new MSG_RPW_LOCATION_SCHEMA("a.rpt", "level");
                  MSG_RPW_LOCATION_SCHEMA* bottom = top;
                  const MSG_RPW_LOCATION_SCHEMA leaf("a.rpt", "level");
                  for (size_t level = 1; level < depth; ++level) {
                      bottom->set_nested_location_schema(&leaf);
                      bottom = bottom->get_nested_location_schema()->cast_to_rpw();
                  }
                  store(*top);
                  std::_Exit(0);
              }).exit_code,
              0);
}

TEST_F(Persistence, NestedReportSchemasNestAsDeepAsTheirTclFormsAndNoDeeper) {
    store_report_schemas(256);
    EXPECT_EQ(outcome_of_load<MSG_RPW_LOCATION_SCHEMA>(), "read");
    for (const size_t depth : {257, 100'000}) {
        store_report_schemas(depth);
        EXPECT_EQ(outcome_of_load<MSG_RPW_LOCATION_SCHEMA>(), "corrupt") << depth;
    }
}

// The nested schema of one report-window schema is also the schema of a location that comes before it, as no
// program makes it.
void store_shared_nested_schema() {
    ASSERT_EQ(run_forked([] {
                  auto* top = new MSG_E;
                  const MSG_TEXT_LOCATION_SCHEMA range("a.v", 1, 2, 3, 4);
                  auto* report = new MSG_RPW_LOCATION_SCHEMA("a.rpt", &range);
                  report->set_section_name("nested mark");
                  top->add_location(new MSG_LOCATION("first", report->get_nested_location_schema(), "object"));
                  top->add_location(new MSG_LOCATION("second", report, "object"));
                  store(*top);
                  std::_Exit(0);
              }).exit_code,
              0);
}

TEST_F(Persistence, ANestedSchemaBelongsToOneOwnerAndNotToItself) {
    store_shared_nested_schema();
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");

    // The nested schema is stored as a repeated reference behind the section name; it is made to refer to the report
    // schema itself, which the segment numbers right after the schema that it repeats.
    std::string file = read_file(SEGMENT_FILE);
    const std::string mark = text("nested mark");
    const size_t at = file.find(mark);
    ASSERT_NE(at, std::string::npos);
    int32_t word = 0;
    file.copy(reinterpret_cast<char*>(&word), sizeof word, at + mark.size());
    ASSERT_EQ(word & 3, 2);
    word += 1 << 2;
    file.replace(at + mark.size(), sizeof word, reinterpret_cast<const char*>(&word), sizeof word);
    write_file(SEGMENT_FILE, file);
    EXPECT_EQ(outcome_of_load<MSG_POST>(), "corrupt");
}

TEST_F(Persistence, ACutFileAndAnotherSignatureAreReported) {
    MSG_GEN_LOC_CHECKPOINT checkpoint("placed");
    store(checkpoint);
    std::string file = read_file(SEGMENT_FILE);
    write_file(SEGMENT_FILE, file.substr(0, file.size() / 2));
    EXPECT_THROW(load<MSG_GEN_LOC_CHECKPOINT>(), BRENVOX_EXCEPTION);

    const size_t signature = file.find(words({static_cast<int32_t>(0xdbebf224)}));
    ASSERT_NE(signature, std::string::npos);
    file[signature] ^= 1;
    write_file(SEGMENT_FILE, file);
    EXPECT_THROW(load<MSG_GEN_LOC_CHECKPOINT>(), BRENVOX_EXCEPTION);
}

// A read that fails keeps the objects it made, so it runs in a child, which ends without a leak check.
bool load_is_refused_as_corrupt() {
    return run_forked([] {
               try {
                   load<MSG_POST>();
               } catch (const BRENVOX_EXCEPTION& exception) {
                   std::_Exit(dynamic_cast<const PDB_CORRUPT_DATABASE_ERRC*>(&exception.error()) != nullptr ? 0 : 2);
               }
               std::_Exit(1);
           }).exit_code == 0;
}

TEST_F(Persistence, AStoredTypeOutsideItsRangeIsACorruptFile) {
    // A message of such a type would end the process later, when it is shown or written as a form.
    for (const auto damage :
         {+[](MSG_POST& message) { message.set_type(static_cast<MSG_POST_TYPE>(7)); },
          +[](MSG_POST& message) { message.set_type(static_cast<MSG_POST_TYPE>(-1)); },
          +[](MSG_POST& message) { message.set_suppress_type(static_cast<MSG_SUPPRESS_TYPE>(3)); }}) {
        MSG_POST message;
        message.set_type(MSG_TYPE_WARNING);
        damage(message);
        store(message);
        EXPECT_TRUE(load_is_refused_as_corrupt());
    }
    MSG_POST message;
    message.set_type(MSG_TYPE_INVALID);
    message.set_suppress_type(MSG_SUPPRESS_NEWLY);
    store(message);
    EXPECT_EQ(load<MSG_POST>()->get_type(), MSG_TYPE_INVALID);
}

TEST_F(Persistence, ANullMessageInAListIsACorruptFile) {
    // Made by the fuzzer: a sub-message whose reference is null, which ended the process when the tree was written.
    write_file(SEGMENT_FILE, read_file(source_file("trelk/nuk/msg/persistence/tests/data/null_sub_message.odb")));
    EXPECT_TRUE(load_is_refused_as_corrupt());
}

}  // namespace
