#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"

#define EXPECT_THR_ERROR(statement, text) \
    EXPECT_TRUE(::brenvox_testing::ends_in_internal_error([&] { statement; }, text, 255))

template <class FUNCTION>
auto on_another_thread(FUNCTION function) {
    return std::async(std::launch::async, function).get();
}

// Runs the rounds one after another in a forked child under a limit of 64 descriptors, and tells how many failed, how
// many descriptors were left open after the last, and what `left_over` finds then: "<failed> <open> <left over>".
inline std::string rounds_under_few_descriptors(int rounds, const std::function<bool(int)>& round,
                                                const std::function<std::string()>& left_over) {
    return brenvox_testing::run_forked([&] {
               const rlimit few{64, 64};
               setrlimit(RLIMIT_NOFILE, &few);
               const size_t descriptors = brenvox_testing::list_directory("/proc/self/fd").size();
               int failures = 0;
               for (int number = 0; number < rounds; ++number) {
                   failures += round(number) ? 0 : 1;
               }
               const std::string left = left_over();
               std::printf("%d %zu %s", failures, brenvox_testing::list_directory("/proc/self/fd").size() - descriptors,
                           left.c_str());
           })
        .out;
}
