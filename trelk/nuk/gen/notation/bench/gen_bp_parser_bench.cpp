#include "trelk/nuk/gen/notation/gen_bp_parser.h"

#include "testing/benchmark.h"

namespace {

// Translates "(a)&&((a)&&( ... ))".
brenvox_testing::BENCHMARK_BODY nested_condition(int depth) {
    return [depth](benchmark::State& state) {
        std::string condition;
        for (int level = 0; level < depth; ++level) {
            condition += "(a)&&(";
        }
        condition.append("b").append(depth, ')');
        bool failed = false;
        std::string text;
        for (auto _ : state) {
            text = condition;
            failed = GEN_BP_PARSER().parse_string(&text) || failed;
        }
        // Each level becomes an AND of the name a and the rest, with b innermost.
        std::string expected;
        for (int level = 0; level < depth; ++level) {
            expected += "LOGICAL_AND(HPATH(a),";
        }
        expected.append("HPATH(b)").append(depth, ')');
        brenvox_testing::benchmark_check(state, !failed && text == expected, "the prefix form");
    };
}

const brenvox_testing::OWN_RATIO_CASE parser_growth("condition parser, ten times the nesting", "at one tenth", 15,
                                                    nested_condition(10'000), nested_condition(1000));

}  // namespace
