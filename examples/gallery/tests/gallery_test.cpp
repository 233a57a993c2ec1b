#include <gtest/gtest.h>

#include "testing/files.h"
#include "testing/wait_until.h"
#include "testing/x_server.h"

using namespace brenvox_testing;

TEST(Gallery, RunsUnderAWindowManagerAndLogsItsInput) {
    const X_SERVER x;
    CHILD_OPTIONS options{.environment = x.environment()};
    options.environment["BRENVOX_EVENT_LOGGING"] = "1";
    CHILD_PROCESS gallery({staged_file("gallery_example"), "Options panel"}, options);

    x.xdotool({"search", "--sync", "--onlyvisible", "--name", "^Brenvox Gallery", "windowactivate", "--sync"});
    ASSERT_TRUE(wait_until([&] {
        x.xdotool({"key", "ctrl+q"});
        return !gallery.is_running();
    }));
    const CHILD_RESULT result = gallery.wait();
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(output_of({"sh", "-c", "jq 'any(.event.key == 81)' gallery_example_event_log_*.json"}), "true\n");
}

TEST(Gallery, SaysWhyItCannotStartWithoutADisplay) {
    const CHILD_RESULT result =
        run_child({staged_file("gallery_example")}, {.environment = {{"QT_QPA_PLATFORM", "xcb"}}});
    EXPECT_NE(result.exit_code, 0);
    EXPECT_NE(result.err.find("no Qt platform plugin could be initialized"), std::string::npos) << result.err;
}
