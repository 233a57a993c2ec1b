#include "trelk/nuk/err/err_unwinder.h"

#include <alloca.h>
#include <execinfo.h>
#include <gmock/gmock.h>
#include <ucontext.h>

#include <array>
#include <cstring>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;
using testing::ContainsRegex;
using COUNTERS = std::vector<const void*>;

constexpr int CAPACITY = 100;

COUNTERS capture(int skip, void* context = nullptr, int capacity = CAPACITY) {
    COUNTERS counters(capacity);
    counters.resize(ERR_UNWINDER::get_default_unwinder()->get_stack_trace(counters.data(), capacity, skip, context));
    return counters;
}

// The frames from the given return address outwards, as the C library finds them.
COUNTERS reference_from(void* return_address) {
    std::vector<void*> frames(CAPACITY);
    frames.resize(backtrace(frames.data(), CAPACITY));
    COUNTERS counters;
    std::transform(std::ranges::find(frames, return_address), frames.end(), std::back_inserter(counters),
                   [](void* frame) { return static_cast<char*>(frame) - 1; });
    return counters;
}

int compare_captures(const void*, const void*) {
    constexpr int OWN_FRAMES = 3;  // the unwinder's, capture's and this one
    EXPECT_EQ(capture(OWN_FRAMES), reference_from(__builtin_return_address(0)));
    return 0;
}

TEST(Unwinder, AgreesWithTheCLibraryThroughFramesOfChangingSize) {
    for (const size_t size : {16, 16, 4000, 300}) {
        [size] { std::qsort(std::memset(alloca(size), 0, size), 2, 1, compare_captures); }();
    }
}

TEST(Unwinder, ASavedContextStartsAtItsOwnInstructionAndSkipsNothing) {
    ucontext_t context;
    getcontext(&context);
    COUNTERS expected = reference_from(__builtin_return_address(0));
    expected.insert(expected.begin(), reinterpret_cast<const void*>(context.uc_mcontext.gregs[REG_RIP]));
    EXPECT_EQ(capture(5, &context), expected);
}

TEST(Unwinder, StaysWithinTheCapacity) {
    std::array<const void*, 2> counters = {nullptr, this};
    EXPECT_EQ(ERR_UNWINDER::get_default_unwinder()->get_stack_trace(counters.data(), 1, 0, nullptr), 1);
    EXPECT_EQ(counters[1], this);
    EXPECT_EQ(capture(0, nullptr, 5000).size(), capture(0).size());
    EXPECT_THAT(capture(CAPACITY), testing::IsEmpty());
}

TEST(Unwinder, IsChosenByName) {
    for (const char* name : {static_cast<const char*>(nullptr), "", "default", "windows"}) {
        EXPECT_STREQ(ERR_UNWINDER::get_unwinder(name)->get_name(), "windows");
    }
    EXPECT_EQ(ERR_UNWINDER::get_unwinder("unknown"), nullptr);
}

CHILD_RESULT run_tester(const std::string& names) {
    const auto capture_twice = [] {
        const void* counters[CAPACITY];
        ERR_UNWINDER::get_unwinder("tester")->get_stack_trace(counters, CAPACITY, 0, nullptr);
        ERR_UNWINDER::get_unwinder("tester")->get_stack_trace(counters, CAPACITY, 1, nullptr);
        std::exit(0);
    };
    return run_forked(capture_twice, {.environment = {{"BRENVOX_UNWINDER_TESTER", names}}});
}

TEST(UnwinderTester, CountsAgreementAndPrintsItAtExit) {
    EXPECT_THAT(run_tester("windows,default").out,
                ContainsRegex("ERR_UNWINDER_TESTER: stats:\n {26}ncalls {12}2\n +nsuccesses +2\n.*default shorter +0"));
}

TEST(UnwinderTester, NeedsTwoAvailableUnwinders) {
    const std::pair<std::string, std::string> cases[] = {
        {"windows", "std::string::npos != pos\n"}, {"", "m_unwinder1\n"}, {"windows,tester", "m_unwinder2\n"}};
    for (const auto& [names, assertion] : cases) {
        const CHILD_RESULT result = run_tester(names);
        EXPECT_THAT(result.err, testing::StartsWith(assertion));
        EXPECT_EQ(result.exit_code, 255);
    }
}

}  // namespace
