#include "trelk/nuk/osi/osi_file_io.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;

std::string_view text_of(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(FileIo, ReadsAtAPositionWithoutMovingTheFile) {
    write_file("file", "0123456789");
    OSI_DESCRIPTOR file(open("file", O_RDONLY | O_CLOEXEC));
    std::array<std::byte, 4> buffer{};

    EXPECT_EQ(osi_read_at(file.get(), 3, buffer), 4U);
    EXPECT_EQ(text_of(buffer), "3456");
    EXPECT_EQ(lseek(file.get(), 0, SEEK_CUR), 0);

    // The end of the file shortens the count; it is no failure.
    EXPECT_EQ(osi_read_at(file.get(), 8, buffer), 2U);
    EXPECT_EQ(text_of(std::span(buffer).first(2)), "89");
    EXPECT_EQ(osi_read_at(file.get(), 20, buffer), 0U);

    ASSERT_TRUE(osi_seek(file.get(), 6));
    EXPECT_EQ(lseek(file.get(), 0, SEEK_CUR), 6);

    EXPECT_TRUE(osi_close(file));
    EXPECT_FALSE(file);
    EXPECT_EQ(osi_read_at(-1, 0, buffer), std::nullopt);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(osi_sync(-1));
    EXPECT_FALSE(osi_seek(-1, 0));
}

TEST(FileIo, TellsTheSizeOfTheOpenFileWhateverItsNameNowNames) {
    write_file("file", "0123456789");
    const OSI_DESCRIPTOR file(open("file", O_RDONLY | O_CLOEXEC));
    write_file("other", "01");
    ASSERT_EQ(rename("other", "file"), 0);
    EXPECT_EQ(osi_file_size(file.get()), 10U);
    EXPECT_EQ(osi_file_size(-1), std::nullopt);
}

TEST(FileIo, ClosingAClosedDescriptorFails) {
    OSI_DESCRIPTOR file(open("/dev/null", O_RDONLY | O_CLOEXEC));
    OSI_DESCRIPTOR copy(file.get());
    ASSERT_TRUE(osi_close(file));
    EXPECT_FALSE(osi_close(copy));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(copy);
}

TEST(FileIo, SyncsFilesAndDirectories) {
    write_file("folder/file", "kept");
    const OSI_DESCRIPTOR file(open("folder/file", O_RDWR | O_CLOEXEC));
    EXPECT_TRUE(osi_sync(file.get()));
    osi_sync_directory(osi_native_path("folder"));
    osi_sync_directory(osi_native_path("missing"));  // nothing to do, and no failure to report
    EXPECT_EQ(read_file("folder/file"), "kept");
}

TEST(FileIo, TellsWhatThisProcessMayDo) {
    write_file("readable", "");
    write_file("locked/inside", "");
    chmod("readable", 0444);
    chmod("locked", 0600);
    symlink("nowhere", "dangling");

    struct CASE {
        const char* path;
        OSI_ACCESS access;
        bool allowed;
    };
    const CHILD_RESULT result = run_forked([] {
        // Without its capabilities even the superuser is bound by the modes.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capset, &header, none) != 0) {
            _exit(100);
        }
        int wrong = 0;
        for (const CASE& test : {
                 CASE{"readable", OSI_ACCESS::EXISTS, true},
                 CASE{"readable", OSI_ACCESS::READ, true},
                 CASE{"readable", OSI_ACCESS::WRITE, false},
                 CASE{"readable", OSI_ACCESS::SEARCH, false},
                 CASE{"locked", OSI_ACCESS::WRITE, true},
                 CASE{"locked", OSI_ACCESS::SEARCH, false},
                 CASE{"locked/inside", OSI_ACCESS::EXISTS, false},
                 CASE{".", OSI_ACCESS::SEARCH, true},
                 CASE{"missing", OSI_ACCESS::EXISTS, false},
                 CASE{"dangling", OSI_ACCESS::EXISTS, false},
             }) {
            if (osi_may_access(osi_native_path(test.path), test.access) != test.allowed) {
                std::fprintf(stderr, "%s %d\n", test.path, static_cast<int>(test.access));
                ++wrong;
            }
        }
        _exit(wrong);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    chmod("locked", 0700);
}

}  // namespace
