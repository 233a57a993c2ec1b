#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "testing/internal_error.h"
#include "trelk/h/gen_index_compressor_queue_sys.h"

namespace {

using QUEUE = GEN_INDEX_COMPRESSOR_QUEUE;

void push_words(QUEUE& queue, const std::string& words) {
    std::istringstream stream(words);
    for (std::string name; stream >> name;) {
        queue.push_back(name);
    }
}

// The names, each followed by "!" for as long as the queue is ready.
std::string drain(QUEUE& queue, bool expand) {
    std::string text;
    for (; !queue.empty(); queue.pop_front()) {
        text += text.empty() ? "" : " ";
        text += expand ? queue.expand_front() : queue.front();
        text += queue.ready() ? "!" : "";
    }
    EXPECT_FALSE(queue.ready());
    return text;
}

TEST(IndexCompressor, MergesAscendingRuns) {
    const std::tuple<QUEUE::BRACKET_TYPE, const char*, const char*> cases[] = {
        {QUEUE::BRACKETS_ONLY, "d[0] d[1] d[2] d[3]", "d[0:3]"},
        {QUEUE::BRACKETS_ONLY, "d[0] d[1] ctrl", "d[0:1]! ctrl"},
        {QUEUE::BRACKETS_ONLY, "d[0] d[1] d[5]", "d[0:1] d[5]"},
        {QUEUE::BRACKETS_ONLY, "a[0][0] a[0][1] a[1][0] a[1][1]", "a[0:1][0:1]"},
        {QUEUE::BRACKETS_ONLY, "a[0][1:0] a[1][0] a[1][1]", "a[0:1][0:1]!"},
        {QUEUE::BRACKETS_ONLY, "a[0][0] a[1][1]", "a[0][0]! a[1][1]"},
        {QUEUE::BRACKETS_ONLY, "a[-1].q a[0].q a[3:1].q", "a[-1:3].q"},
        {QUEUE::BRACKETS_ONLY, "q[3] q[2] q[2]", "q[3]! q[2]! q[2]"},
        {QUEUE::BRACKETS_ONLY, "a[0]x a[1] a[2]x a[3]y", "a[0]x! a[1]! a[2]x! a[3]y"},
        {QUEUE::BRACKETS_ONLY, "a[2147483647] a[2147483648]", "a[2147483647]! a[2147483648]"},
        {QUEUE::BRACKETS_ONLY, "a[1i][0] a[1i][1] b[ b[", "a[1i][0:1]! b[! b["},
        {QUEUE::BRACKETS_ONLY, "reg5 reg6", "reg5! reg6"},
        {QUEUE::BARE_NUMBERS, "reg9 reg10 reg11", "reg[9:11]"},
        {QUEUE::BARE_NUMBERS, "r1] r2] rx r3", "r1]! r2]! rx! r3"},
        {QUEUE::BARE_NUMBERS_AFTER_TILDE, "net~5 net~6 net5 net6", "net~[5:6]! net5! net6"},
        {QUEUE::BARE_NUMBERS_AFTER_TILDE, "n~1|u5 n~1|u6", "n~1|u5! n~1|u6"},
    };
    for (const auto& [type, names, expected] : cases) {
        QUEUE queue(true, type);
        push_words(queue, names);
        EXPECT_EQ(drain(queue, false), expected) << names;
    }
}

TEST(IndexCompressor, ExpandsRangesOfACopy) {
    QUEUE original(false);
    push_words(original, "m[1:0][x][-1:0] k[3:3] r2:4");
    QUEUE copy;
    copy = original;
    original.clear();
    EXPECT_FALSE(original.ready());
    EXPECT_EQ(drain(copy, true), "m[0][x][-1]! m[0][x][0]! m[1][x][-1]! m[1][x][0]! k[3:3]! r2:4");
}

TEST(IndexCompressor, ExpansionGivesBackEveryNameThatWasPushed) {
    std::mt19937 random(3);
    const auto index = [&] { return "[" + std::to_string(random() % 2) + "]"; };
    QUEUE queue;
    std::multiset<std::string> pushed, expanded;
    for (int count = 0; count < 20'000; ++count) {
        queue.push_back(*pushed.insert("a" + index() + index() + (random() % 8 == 0 ? "x" : "")));
    }
    for (; !queue.empty(); queue.pop_front()) {
        expanded.insert(queue.expand_front());
    }
    EXPECT_TRUE(expanded == pushed);
    EXPECT_FALSE(queue.ready());
}

TEST(IndexCompressor, MisuseIsAnInternalError) {
    QUEUE(false).push_back("left behind");
    EXPECT_INTERNAL_ERROR(QUEUE().push_back("left behind"), "!m_error_check || m_head == NULL && m_tail == NULL");
    EXPECT_INTERNAL_ERROR(QUEUE().expand_front(), "!empty()");
}

}  // namespace
