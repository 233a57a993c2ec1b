#include "trelk/nuk/mem/mem_debug_channel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "trelk/nuk/mem/mem_messages.h"

namespace {

inline constexpr MEM_DEBUG_CHANNEL test_debug("TESTLIB");

std::string s_posted;

bool record(const char* tag, const char* format, va_list arguments) {
    char text[128];
    std::vsnprintf(text, sizeof text, format, arguments);
    s_posted += std::string(tag) + ": " + text + "\n";
    errno = EIO;  // as a failed write of the line would
    return true;
}

TEST(MemDebugChannel, PostsUnderItsTagAndKeepsErrno) {
    mem_set_msg_local_vdebug_callback(record);
    s_posted.clear();
    errno = ENOENT;
    test_debug("%d files in %s", 3, "cache");
    EXPECT_EQ(errno, ENOENT);
    test_debug("plain");
    mem_set_msg_local_vdebug_callback(nullptr);

    EXPECT_EQ(s_posted, "TESTLIB: 3 files in cache\nTESTLIB: plain\n");
}

TEST(MemDebugChannel, TheSwitchStaysOpenAfterAChangeThatAFindingMissed) {
    mem_set_msg_local_vdebug_callback(record);
    s_posted.clear();

    uint32_t state = mem_debug_switch.load();
    mem_debug_known_off_since(state);
    ASSERT_TRUE(mem_debug_is_known_off());
    test_debug("dropped");
    EXPECT_EQ(s_posted, "");

    // Found off, but the settings changed before the finding was recorded: the switch must stay open.
    state = mem_debug_switch.load();
    mem_debug_settings_changed();
    mem_debug_known_off_since(state);
    EXPECT_FALSE(mem_debug_is_known_off());
    test_debug("shown");
    EXPECT_EQ(s_posted, "TESTLIB: shown\n");

    mem_debug_known_off_since(mem_debug_switch.load());
    mem_set_msg_local_vdebug_callback(nullptr);  // another output opens the switch again
    EXPECT_FALSE(mem_debug_is_known_off());
}

}  // namespace
