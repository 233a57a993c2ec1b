#pragma once

#include <chrono>
#include <thread>

namespace brenvox_testing {

// Polls until the condition holds. False after the limit, which is generous because only a failing test reaches it.
template <typename CONDITION>
[[nodiscard]] bool wait_until(CONDITION condition, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace brenvox_testing
