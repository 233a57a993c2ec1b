#include "trelk/nuk/osi/osi_fault_injection.h"

#include <gmock/gmock.h>

#include <cerrno>

#include "testing/files.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_private_file.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

using namespace brenvox_testing;

// Opens, writes twice, syncs, closes and renames: one of each kind but links and removals.
bool save(const char* text) {
    OSI_DESCRIPTOR file(osi_open("work", OSI_O_WRONLY | OSI_O_CREAT | OSI_O_TRUNC | OSI_O_NOINHERIT, 0644));
    return file && osi_write_all(file.get(), text) && osi_write_all(file.get(), "\n") && osi_sync(file.get()) &&
           osi_close(file) && osi_rename(osi_native_path("work"), osi_native_path("target"), OSI_TARGET::REPLACE);
}

TEST(FaultInjection, CountsTheCallsOfTheChosenKinds) {
    osi_fault_plan(OSI_FAULT_ALL, 0, 0);
    ASSERT_TRUE(save("one"));
    EXPECT_EQ(osi_fault_count(), 6U);
    EXPECT_EQ(osi_fault_fired(), 0U);

    osi_fault_plan(OSI_FAULT_WRITE | OSI_FAULT_RENAME, 0, 0);
    ASSERT_TRUE(save("two"));
    EXPECT_EQ(osi_fault_count(), 3U);

    osi_fault_clear();
    ASSERT_TRUE(save("three"));
    EXPECT_EQ(osi_fault_count(), 3U);  // the last plan's figure stays
    EXPECT_EQ(read_file("target"), "three\n");
}

TEST(FaultInjection, TheNthCallFailsOnceWithTheChosenError) {
    write_file("target", "old\n");
    const struct {
        uint64_t nth;
        unsigned kind;
        int error;
    } cases[] = {
        {1, OSI_FAULT_OPEN, EMFILE}, {2, OSI_FAULT_WRITE, ENOSPC}, {3, OSI_FAULT_WRITE, EIO},
        {4, OSI_FAULT_SYNC, EIO},    {5, OSI_FAULT_CLOSE, EDQUOT}, {6, OSI_FAULT_RENAME, EXDEV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nth);
        {
            const OSI_FAULT_SCOPE fault(OSI_FAULT_ALL, c.nth, c.error);
            errno = 0;
            EXPECT_FALSE(save("new"));
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(osi_fault_fired(), c.kind) << osi_fault_call_name(osi_fault_fired());
            // After a failed write or sync the descriptor closes itself, and that close counts too.
            const bool still_open = c.kind == OSI_FAULT_WRITE || c.kind == OSI_FAULT_SYNC;
            EXPECT_EQ(osi_fault_count(), c.nth + (still_open ? 1 : 0));
            EXPECT_EQ(read_file("target"), "old\n");
        }
        // Gone with the scope.
        EXPECT_TRUE(save("old"));
    }
}

TEST(FaultInjection, AFailedCloseStillReleasesTheDescriptor) {
    OSI_DESCRIPTOR file(osi_open("file", OSI_O_WRONLY | OSI_O_CREAT | OSI_O_NOINHERIT, 0644));
    ASSERT_TRUE(file);
    const int descriptor = file.get();
    {
        const OSI_FAULT_SCOPE fault(OSI_FAULT_CLOSE, 1, EIO);
        EXPECT_FALSE(osi_close(file));
    }
    EXPECT_FALSE(file);
    EXPECT_FALSE(osi_status_of(descriptor));
    EXPECT_EQ(errno, EBADF);
}

TEST(FaultInjection, LinksAndRemovalsFail) {
    write_file("present", "x");
    {
        const OSI_FAULT_SCOPE fault(OSI_FAULT_LINK | OSI_FAULT_UNLINK, 1, EPERM);
        EXPECT_FALSE(osi_make_link("present", osi_native_path("link")));
        EXPECT_EQ(errno, EPERM);
        EXPECT_TRUE(osi_make_link("present", osi_native_path("link")));
    }
    {
        const OSI_FAULT_SCOPE fault(OSI_FAULT_UNLINK, 1, EBUSY);
        EXPECT_NE(osi_native_remove("present"), 0);
        EXPECT_EQ(errno, EBUSY);
        EXPECT_TRUE(file_exists("present"));
    }
    {
        // The private file's work file is linked into place and then removed.
        const OSI_FAULT_SCOPE fault(OSI_FAULT_LINK, 1, ENOSPC);
        EXPECT_FALSE(osi_publish_private_file(osi_native_path("key"), std::as_bytes(std::span("k", 1))));
        EXPECT_EQ(errno, ENOSPC);
    }
    EXPECT_THAT(list_directory("."), testing::ElementsAre("link", "present"));
}

}  // namespace
