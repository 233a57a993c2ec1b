#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "testing/internal_error.h"
#include "tov/dcl/value/dcl_param_values.h"
#include "tov/dcl/value/dcl_value_sys.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::Pair;

static_assert(!std::is_constructible_v<DCL_VALUE, const char*> && !std::is_assignable_v<DCL_VALUE, const char*>);

struct COPYING_VISITOR : DCL_VALUE_VISITOR {
    DCL_VALUE copy;

    void operator()(DCL_BYTE_ARRAY value) override { copy = std::move(value); }
    void operator()(double value) override { copy = value; }
    void operator()(float value) override { copy = value; }
    void operator()(std::string value) override { copy = std::move(value); }
    void operator()(uint64_t value) override { copy = value; }
    void operator()(int64_t value) override { copy = value; }
    void operator()(uint32_t value) override { copy = value; }
    void operator()(int32_t value) override { copy = value; }
    void operator()(bool value) override { copy = value; }
};

TEST(Value, NamesPrintsAndVisitsEveryKind) {
    const std::tuple<DCL_VALUE, const char*, const char*> cases[] = {
        {true, "bool", "1"},
        {-7, "int32", "-7"},
        {4294967295u, "uint32", "4294967295"},
        {-5000000000LL, "int64", "-5000000000"},
        {18446744073709551615ULL, "uint64", "18446744073709551615"},
        {"a \"b\""s, "string", "a \"b\""},
        {0.1f, "float", "0.1"},
        {1234567.0, "double", "1.23457e+06"},
        {DCL_BYTE_ARRAY{'a', 'b'}, "byte_array", "2 bytes [a, b]"},
    };
    ASSERT_EQ(DCL_VALUE::get_all_types().size(), std::size(cases));
    auto type = DCL_VALUE::get_all_types().begin();
    for (const auto& [value, name, text] : cases) {
        EXPECT_EQ(value.type(), *type++);
        EXPECT_EQ(value.type_string(), name);
        EXPECT_EQ(value.to_string(), text);
        COPYING_VISITOR visitor;
        value.apply_visitor(visitor);
        EXPECT_EQ(visitor.copy, value);
    }
}

TEST(Value, PrintsRealsAsAStreamDoes) {
    for (const double real : {0.0, -0.0, 2.0, 1e-4, 1e-5, 100000.0, 999999.5, 1e100, HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(DCL_VALUE(real).to_string(), (std::ostringstream() << real).str());
    }
    EXPECT_EQ((std::ostringstream() << std::boolalpha << DCL_VALUE()).str(), "false");
}

TEST(Value, NeverConverts) {
    EXPECT_NE(DCL_VALUE(5), DCL_VALUE(5L));
    EXPECT_EQ(DCL_VALUE(5LL), DCL_VALUE(5L));
    EXPECT_EQ(DCL_VALUE(0.0), DCL_VALUE(-0.0));
    EXPECT_NE(DCL_VALUE(std::nan("")), DCL_VALUE(std::nan("")));
    EXPECT_EQ(DCL_VALUE(5L).get_value<long long>(), 5);
    EXPECT_INTERNAL_ERROR(DCL_VALUE(5).get_value<std::string>(),
                          "Error get_value! expected: 'DCL_TYPE_ENUM::STRING', actual: 'DCL_TYPE_ENUM::INT'");
    EXPECT_INTERNAL_ERROR(DCL_TYPE::DETAIL::name(DCL_TYPE_ENUM{9}), "< type_enum_end");
}

TEST(ParamValues, ReplacesAndMergesInNameOrder) {
    DCL_PARAM_VALUES params, more;
    params.set("z", 0);
    params.set("x", 1);
    more.set("x", 2);
    more.set({"x", "two"s});
    more.set("", 3);
    params.add(more);
    EXPECT_THAT(params.iter_params(), ElementsAre(Pair("", 3), Pair("x", "two"s), Pair("z", 0)));
    EXPECT_FALSE(params.find("y") || params.has_param("y"));
    EXPECT_EQ(params.find("z").value(), 0);

    DCL_PARAM_VALUES& alias = params;
    params = std::move(alias);
    more = std::move(params);
    EXPECT_EQ(more.size(), 3u);
    EXPECT_TRUE(params.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
}

}  // namespace
