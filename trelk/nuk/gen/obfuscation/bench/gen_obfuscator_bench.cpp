#include <string>
#include <vector>

#include "testing/benchmark.h"
#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"

namespace {

using namespace GEN::OBFUSCATOR;

// Each size has a map, and so a cache, of its own.
brenvox_testing::BENCHMARK_BODY clarify_words(const std::string& map_name, int count) {
    return [=](benchmark::State& state) {
        set_obfuscation(map_name, true);
        std::vector<std::string> words;
        for (int word = 0; word < count; ++word) {
            words.push_back(obfuscate_unmapped("word_" + std::to_string(word), 5));
        }
        for (auto _ : state) {
            for (const std::string& word : words) {
                benchmark::DoNotOptimize(clarify(map_name, word));
            }
        }
        bool clarified = true;
        for (int word = 0; word < count; ++word) {
            clarified = clarify(map_name, words[word]) == "word_" + std::to_string(word) && clarified;
        }
        brenvox_testing::benchmark_check(state, clarified, "every word clarified");
    };
}

const brenvox_testing::OWN_RATIO_CASE ten_times_the_words("clarify ten times the words", "at one tenth", 15,
                                                          clarify_words("tests", 10000), clarify_words("tests2", 1000));

}  // namespace
