#include "testing/saved_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brenvox_testing {
namespace {

TEST(SavedEnvironment, GivesBackWhatWasAddedRemovedAndChanged) {
    setenv("SAVED_CHANGED", "a=b", 1);
    setenv("SAVED_REMOVED", "", 1);
    unsetenv("SAVED_ADDED");
    {
        const SAVED_ENVIRONMENT saved;
        setenv("SAVED_CHANGED", "c", 1);
        unsetenv("SAVED_REMOVED");
        setenv("SAVED_ADDED", "d", 1);
        {
            const SAVED_ENVIRONMENT inner;
            unsetenv("SAVED_ADDED");
            setenv("SAVED_CHANGED", "e", 1);
        }
        EXPECT_STREQ(std::getenv("SAVED_ADDED"), "d");
        EXPECT_STREQ(std::getenv("SAVED_CHANGED"), "c");
    }
    EXPECT_STREQ(std::getenv("SAVED_CHANGED"), "a=b");
    EXPECT_STREQ(std::getenv("SAVED_REMOVED"), "");
    EXPECT_EQ(std::getenv("SAVED_ADDED"), nullptr);
    unsetenv("SAVED_CHANGED");
    unsetenv("SAVED_REMOVED");
}

}  // namespace
}  // namespace brenvox_testing
