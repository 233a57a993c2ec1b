#pragma once

#include "testing/child_process.h"

namespace brenvox_testing {

// For what a library reads once in a process (a switch, an environment variable, the first start-up): the running
// test starts again, alone, in a new copy of this program. In the test's own process this runs that copy with the
// options, reports its failures as the test's own, and returns true, so that the test returns at once. In the copy it
// returns false, and the test's body runs there with ordinary assertions.
//
//     TEST(Prefix, CanCountFromTheStart) {
//         if (ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "msg_add_relative_timestamp=on"}}})) {
//             return;
//         }
//         ...
//     }
//
// The copy runs that one test once, disabled or not, with the program's death-test style, exception catching and break
// on failure, whatever the framework's environment variables ask of the whole program (a shard, a repeat, a shuffle,
// a filter, a report). A fork would not do: it keeps every value that the test's process has read so far.
[[nodiscard]] bool ran_in_fresh_process(const CHILD_OPTIONS& options = {});

}  // namespace brenvox_testing
