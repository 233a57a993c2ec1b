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
    errno = ENOENT;
    test_debug("%d files in %s", 3, "cache");
    EXPECT_EQ(errno, ENOENT);
    test_debug("plain");
    mem_set_msg_local_vdebug_callback(nullptr);

    EXPECT_EQ(s_posted, "TESTLIB: 3 files in cache\nTESTLIB: plain\n");
}

}  // namespace
