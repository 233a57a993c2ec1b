#include "trelk/nuk/osi/osi_descriptor_query.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cerrno>

#include "trelk/nuk/osi/osi_descriptor.h"

namespace {

struct EXPECTED {
    bool is_open;
    bool is_terminal;
};

void expect_descriptor(int descriptor, EXPECTED expected) {
    errno = EINTR;
    EXPECT_EQ(osi_descriptor_is_open(descriptor), expected.is_open) << descriptor;
    EXPECT_EQ(osi_descriptor_is_terminal(descriptor), expected.is_terminal) << descriptor;
    EXPECT_EQ(errno, EINTR) << "errno changed";
}

TEST(DescriptorQuery, TellsTerminalsFromOtherFilesAndClosedDescriptors) {
    const OSI_DESCRIPTOR terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal) << "no pseudo-terminal";
    ASSERT_EQ(grantpt(terminal.get()), 0);
    ASSERT_EQ(unlockpt(terminal.get()), 0);
    const OSI_DESCRIPTOR other_side(open(ptsname(terminal.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(other_side);
    int pipe_ends[2];
    ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
    const OSI_DESCRIPTOR reader(pipe_ends[0]);
    const OSI_DESCRIPTOR writer(pipe_ends[1]);
    const OSI_DESCRIPTOR file(open("/dev/null", O_WRONLY | O_CLOEXEC));
    int closed = dup(file.get());
    ASSERT_GE(closed, 0);
    close(closed);

    expect_descriptor(terminal.get(), {true, true});
    expect_descriptor(other_side.get(), {true, true});
    expect_descriptor(writer.get(), {true, false});
    expect_descriptor(file.get(), {true, false});
    expect_descriptor(closed, {false, false});
    expect_descriptor(-1, {false, false});
}

}  // namespace
