#pragma once

#include "testing/child_process.h"

namespace brenvox_testing {

// For a test of what a library does once per process (a value read at its first use, a handler installed for good,
// a window made once): the test runs again, alone, in a new run of this program, in which nothing has happened yet.
// In the new run this returns true, and the test goes on there; in the test's own process it waits for that run,
// fails the test unless the run passed it, and returns false.
//
//     TEST(QtMessages, AreEchoed) {
//         if (!in_own_program()) {
//             return;
//         }
//         ...
//     }
//
// The options add to the new run's environment, as for any child.
[[nodiscard]] bool in_own_program(const CHILD_OPTIONS& options = {});

}  // namespace brenvox_testing
