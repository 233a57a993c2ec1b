#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "testing/child_process.h"

namespace brenvox_testing {

// Runs the checks in a fork of the test's process and counts their failures as the test's own. For state that no
// call puts back, such as a count that its first setting fixes for good or a chain that only grows: the fork changes
// it, and the tests after this one find the process as it was. The fork starts from what the process holds now, so it
// is fresh only where no test has touched that state outside a fork.
inline void expect_in_fork(const std::function<void()>& checks, const CHILD_OPTIONS& options = {}) {
    const CHILD_RESULT result = run_forked(
        [&] {
            checks();
            std::fflush(stdout);
            _exit(testing::Test::HasFailure() ? 1 : 0);
        },
        options);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

}  // namespace brenvox_testing
