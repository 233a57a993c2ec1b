#include "testing/full_disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "testing/child_process.h"

namespace brenvox_testing {
namespace {

// The errno of a failed write of `size` bytes to a new file, 0 when all of them are written.
int error_of_writing(const char* path, size_t size) {
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return errno;
    }
    const std::string bytes(size, 'x');
    int error = 0;
    for (size_t done = 0; done < size && error == 0;) {
        const ssize_t count = write(file, bytes.data() + done, size - done);
        error = count < 0 ? errno : 0;
        done += count > 0 ? static_cast<size_t>(count) : 0;
    }
    close(file);
    return error;
}

TEST(FullDisk, FailsWritesPastTheRoomUntilItDies) {
    // In a child, so that a mistake cannot limit the tests that come after.
    const CHILD_RESULT child = run_forked([] {
        int code = 0;
        {
            const FULL_DISK disk(100);
            code |= error_of_writing("small", 100) == 0 ? 0 : 1;
            code |= error_of_writing("large", 101) == EFBIG ? 0 : 2;
        }
        code |= error_of_writing("large", 101) == 0 ? 0 : 4;
        std::_Exit(code);
    });
    EXPECT_EQ(child.exit_code, 0);
}

}  // namespace
}  // namespace brenvox_testing
