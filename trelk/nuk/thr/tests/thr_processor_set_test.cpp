#include "trelk/nuk/thr/thr_processor_set.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

cpu_set_t own_affinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

TEST(ProcessorSet, VisitsEachUsableProcessorOnIt) {
    const cpu_set_t before = own_affinity();
    std::vector<int> visited;
    std::vector<int> ran_on;
    ASSERT_TRUE(thr_visit_processors([&](int number) {
        visited.push_back(number);
        ran_on.push_back(sched_getcpu());
    }));

    EXPECT_EQ(visited, ran_on);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    EXPECT_EQ(std::ssize(visited), thr_usable_processor_count());
    EXPECT_EQ(std::ssize(visited), CPU_COUNT(&before));
    EXPECT_GE(thr_processor_count(), thr_usable_processor_count());
    const cpu_set_t after = own_affinity();
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

TEST(ProcessorSet, AThrowingVisitGivesTheAffinityBack) {
    const cpu_set_t before = own_affinity();
    EXPECT_THROW(thr_visit_processors([](int) { throw std::runtime_error("stop"); }), std::runtime_error);
    const cpu_set_t after = own_affinity();
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
}

}  // namespace
