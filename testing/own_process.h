#pragma once

#include <chrono>

namespace brenvox_testing {

// For a test whose library keeps state for the life of the process by design: a mode that can only be switched on, a
// record that is never dropped, a setting that is read once. The test runs again, on its own, in a fresh program
// started from this one, and goes on only there:
//
//     TEST(Suite, Name) {
//         if (!brenvox_testing::in_own_process()) {
//             return;
//         }
//         ...
//     }
//
// True in that program. In the calling one it waits for the other, passes on what the test printed, adds a failure
// when the test failed there, and returns false; so the calling program finds the library as it was.
bool in_own_process(std::chrono::seconds time_limit = std::chrono::seconds(120));

}  // namespace brenvox_testing
