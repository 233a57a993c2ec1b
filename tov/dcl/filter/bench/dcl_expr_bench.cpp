#include "testing/benchmark.h"
#include "tov/dcl/filter/dcl_expr.h"
#include "tov/dcl/identifier/dcl_string_id.h"

namespace {

boost::optional<DCL_VALUE> get_property(const DCL_STRING_ID& id, const std::string& property) {
    const std::string& name = id.get_segments_range().back();
    if (property == "name") {
        return DCL_VALUE(name);
    }
    return property == "fanout" ? DCL_VALUE(name.back() % 20) : DCL_VALUE(name.back() % 2 == 0);
}

DCL_EXPR_NODE::GETTER getter = get_property;

template <class PREDICATE>
void filter_nets(benchmark::State& state, PREDICATE predicate) {
    std::vector<DCL_STRING_ID> nets;
    for (int i = 0; i < 1000; ++i) {
        nets.emplace_back(DCL_OBJECT_TYPE::NET, "top", (i % 3 ? "clk_" : "data_") + std::to_string(i));
    }
    long long selected = 0;
    for (auto _ : state) {
        selected = std::count_if(nets.begin(), nets.end(), predicate);
        benchmark::DoNotOptimize(selected);
    }
    // From the names alone: "global" holds for an even last digit; a clock's "fanout" exceeds 10 for 3, 5, 7 and 9.
    const long long expected = std::ranges::count_if(nets, [](const DCL_STRING_ID& id) {
        const std::string& name = id.get_segments_range().back();
        const char last = name.back();
        return (last - '0') % 2 == 0 ||
               (name.starts_with("clk_") && std::string_view("3579").find(last) != std::string_view::npos);
    });
    brenvox_testing::benchmark_check(state, selected == expected, "the nets selected");
}

void with_a_filter(benchmark::State& state) {
    const std::unique_ptr<DCL_EXPR_NODE> filter(DCL_EXPR_NODE::parse("name =~ clk* && fanout > 10 || global == 1"));
    filter_nets(state, [&](const DCL_STRING_ID& id) { return filter->eval(id, getter); });
}

void by_hand(benchmark::State& state) {
    const std::string name = "name", fanout = "fanout", global = "global";
    filter_nets(state, [&](const DCL_STRING_ID& id) {
        return (getter(id, name)->get_if<std::string>()->starts_with("clk") &&
                getter(id, fanout)->get_value<int>() > 10) ||
               getter(id, global)->get_value<bool>();
    });
}

const brenvox_testing::RATIO_CASE evaluation("filter evaluation", 5, with_a_filter, by_hand);

}  // namespace
