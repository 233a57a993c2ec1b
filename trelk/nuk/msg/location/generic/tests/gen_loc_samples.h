#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trelk/h/msg_gen_location_schema_sys.h"

namespace gen_loc_samples {

// The object of a form, or null when it is unreadable.
inline std::unique_ptr<MSG_GEN_LOC_OBJ> read_object(const std::string& form) {
    MSG_GEN_LOC_OBJ* object = nullptr;
    MSG_GEN_LOC_OBJ::create_from_tcl_string(nullptr, form.c_str(), &object);
    return std::unique_ptr<MSG_GEN_LOC_OBJ>(object);
}

template <class OBJECT>
std::string form_of(OBJECT& object) {
    std::string form = "to be replaced";
    object.to_tcl_string(form);
    return form;
}

inline std::string list_of(const std::string& entry) {
    return "{ " + entry + "  } ";
}

inline const std::string BASE = R"({ 171 "cp 1"})";
inline const std::string NODE = "{ 0 " + BASE + R"( 1 -2 7 -1 4 4000000000 "top\|a" 3 "tip" "text" 255 })";
inline const std::string NEW_NODE = R"({ 0 { 0 ""} 0 0 -1 -1 0 0 "" 0 "" "" 4294967295 })";
inline const std::string SHORT_CONNECTION = "{ 3 " + BASE + " { } " + NEW_NODE + " 5 6 {  } }";
inline const std::string CONNECTION =
    "{ 3 " + BASE + " " + NODE + " " + NEW_NODE + " -8 9 " + list_of(SHORT_CONNECTION) + "}";
inline const std::string PATH = "{ 4 " + BASE + " -1 2 3 " + list_of(CONNECTION) + " }";
inline const std::string EMPTY_PATH = "{ 4 " + BASE + " 7 8 2 {  }  }";
inline const std::string INSTANCE = "{ 7 " + BASE + R"( -3 "inst"})";
inline const std::string REGION = "{ 9 " + BASE + R"( 4 "left half"})";
inline const std::string CLOCK = "{ 15 " + BASE + " 1 { clk } 2 { a.sdc:3 } 4 1 }";

// One form of every kind, by type number, with values other than the defaults.
inline const std::vector<std::string> FORMS = {
    NODE,
    "{ 1 " + BASE + " " + list_of(NODE + " " + INSTANCE) + " }",
    "{ 2 " + BASE + " " + NODE + " " + NEW_NODE + " " + list_of(NODE) + "}",
    CONNECTION,
    PATH,
    "{ 5 " + BASE + " 1 2 " + PATH + " { } " + EMPTY_PATH + " }",
    "{ 6 " + BASE + " " + list_of(EMPTY_PATH) + "}",
    INSTANCE,
    "{ 8 " + BASE + " " + list_of(INSTANCE) + " }",
    REGION,
    "{ 10 " + BASE + " 12 3 14 5 1 1 }",
    "{ 11 " + BASE + R"( 1 2 3 4 a\[0\] })",
    "{ 12 " + BASE + " -2 }",
    "{ 13 " + BASE + " 2 3 4 1 }",
    "{ 14 " + BASE + " work adder top|a[0] }",
    CLOCK,
    "{ 16 " + CONNECTION + " { gated } " + list_of(CLOCK) + " }",
    "{ 17 " + BASE + " }",
    "{ 18 " + BASE + " }",
};

inline std::unique_ptr<MSG_GEN_LOCATION_SCHEMA> schema_of_every_kind() {
    auto schema = std::make_unique<MSG_GEN_LOCATION_SCHEMA>("a.v");
    schema->set_annotation("note");
    for (const std::string& form : FORMS) {
        schema->add_object(read_object(form).release());
    }
    return schema;
}

// Node lists inside one another, `depth` of them, the innermost empty.
inline std::unique_ptr<MSG_GEN_LOC_NODE_LIST> nested_node_lists(size_t depth) {
    auto list = std::make_unique<MSG_GEN_LOC_NODE_LIST>();
    for (size_t level = 1; level < depth; ++level) {
        auto outer = std::make_unique<MSG_GEN_LOC_NODE_LIST>();
        outer->add_node(list.release());
        list = std::move(outer);
    }
    return list;
}

}  // namespace gen_loc_samples
