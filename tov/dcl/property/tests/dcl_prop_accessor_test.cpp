#include <gtest/gtest.h>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "tov/dcl/property/dcl_prop_accessor_sys.h"

namespace {

using TEXTS = std::vector<std::string>;

struct THING : DCL_PROP_ACCESSOR<THING> {
    using DCL_PROP_ACCESSOR::add_definition_;
    using DCL_PROP_ACCESSOR::find_prop_value_impl;
    using DCL_PROP_ACCESSOR::set_prop_value_impl;

    static std::vector<DEFINITION> s_prop_defs;
    int size = 1;
};

DCL_VALUE read_size(const THING& thing, std::optional<DCL_PROP_INFO>) {
    return thing.size;
}

bool write_size(THING& thing, const DCL_VALUE& value) {
    thing.size = value.get_value<int>();
    return thing.size > 0;
}

DCL_VALUE read_context(const THING&, std::optional<DCL_PROP_INFO> info) {
    return (info.value().object_id ? info->object_id->get_full_name() : "-") + ' ' +
           (info->sub_name ? info->sub_name->get_segments().front() : "-");
}

std::vector<THING::DEFINITION> THING::s_prop_defs = {
    {"context", "", {DCL_PROP_FLAG::HIDDEN}, read_context, nullptr},
    {"size", "", {DCL_PROP_FLAG::MODIFIABLE, DCL_PROP_FLAG::RESERVED}, read_size, write_size},
};

TEXTS listed_names(bool include_hidden) {
    TEXTS names;
    for (const DCL_PROP_NAME& name : THING::get_prop_name_range(include_hidden)) {
        names.push_back(name.get_segments().front());
    }
    return names;
}

TEST(PropName, SplitsAtColonsAndKeepsCase) {
    EXPECT_EQ(DCL_PROP_NAME(":a::b:").get_segments(), (TEXTS{"a", "b"}));
    EXPECT_EQ(DCL_PROP_NAME("").len(), 0U);
    EXPECT_NE(DCL_PROP_NAME("color"), DCL_PROP_NAME("Color"));
    EXPECT_EQ(DCL_PROP_NAME("a:b:c").tail(), DCL_PROP_NAME("b:c"));
    EXPECT_FALSE(DCL_PROP_NAME("a").tail());
}

TEST(PropName, MisuseIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(DCL_PROP_NAME("a\\:b"), "a:b contains restricted character \":\".");
    EXPECT_INTERNAL_ERROR(DCL_PROP_NAME(TEXTS{"a", ""}), "!name.empty()");
    EXPECT_INTERNAL_ERROR(DCL_PROP_FLAGS{DCL_PROP_FLAG::FLAG_MAX}, "flag < FLAG_MAX");
    EXPECT_INTERNAL_ERROR(THING().find_prop_value_impl("", {}), "prop_name.len()");
}

TEST(PropAccessor, ReadsByTheFirstSegmentAndPassesOnTheRest) {
    const THING thing;
    const DCL_PROP_INFO info{DCL_STRING_ID("net::n"), "given"};
    EXPECT_EQ(thing.find_prop_value_impl("context", {})->to_string(), "- -");
    EXPECT_EQ(thing.find_prop_value_impl("context", info)->to_string(), "net::n given");
    EXPECT_EQ(thing.find_prop_value_impl("context:tail", info)->to_string(), "net::n tail");
    EXPECT_FALSE(thing.find_prop_value_impl("other", {}));
}

TEST(PropAccessor, WritesByTheWholeName) {
    THING thing;
    EXPECT_TRUE(THING::is_prop_value_modifiable("size"));
    EXPECT_TRUE(thing.set_prop_value_impl("size", 5));
    for (const char* name : {"size:x", "Size", ""}) {
        EXPECT_FALSE(THING::is_prop_value_modifiable(name)) << name;
        EXPECT_FALSE(thing.set_prop_value_impl(name, 6)) << name;
    }
    EXPECT_EQ(thing.size, 5);
    EXPECT_FALSE(thing.set_prop_value_impl("size", -1));
    EXPECT_FALSE(THING::is_prop_value_modifiable("context"));
    EXPECT_THROW(thing.set_prop_value_impl("context", 1), std::bad_function_call);
}

// A definition, once added, stays in the class's table for the rest of the process.
TEST(PropAccessor, ListsInTableOrderAndPrefersTheEarlierDefinition) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    THING::add_definition_({"size", "", {}, read_context, nullptr});
    EXPECT_EQ(listed_names(true), (TEXTS{"context", "size", "size"}));
    EXPECT_EQ(listed_names(false), (TEXTS{"size", "size"}));
    EXPECT_EQ(*THING().find_prop_value_impl("size", {}), DCL_VALUE(1));
}

}  // namespace
