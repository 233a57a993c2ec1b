#pragma once

#include <future>

#include "testing/internal_error.h"

#define EXPECT_THR_ERROR(statement, text) \
    EXPECT_TRUE(::brenvox_testing::ends_in_internal_error([&] { statement; }, text, 255))

template <class FUNCTION>
auto on_another_thread(FUNCTION function) {
    return std::async(std::launch::async, function).get();
}
