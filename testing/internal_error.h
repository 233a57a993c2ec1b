#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

// Expects the statement, run in a fork, to end the process with an internal error whose report holds the text.
#define EXPECT_INTERNAL_ERROR(statement, text) \
    EXPECT_TRUE(::brenvox_testing::ends_in_internal_error([&] { statement; }, text))

namespace brenvox_testing {

// The thread library lies below the error library and ends with a code of its own, hence the last parameter.
testing::AssertionResult ends_in_internal_error(const std::function<void()>& body, std::string_view text,
                                                int exit_code = 2);

}  // namespace brenvox_testing
