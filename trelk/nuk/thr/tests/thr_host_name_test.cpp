#include "trelk/nuk/thr/thr_host_name.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

TEST(HostName, IsTheSystemsWithoutTheDomain) {
    const CHILD_RESULT python =
        run_child({"python3", "-c", "import socket; print(socket.gethostname().split('.')[0], end='')"});
    ASSERT_EQ(python.exit_code, 0) << python.err;
    ASSERT_FALSE(python.out.empty());
    EXPECT_EQ(thr_get_dns_host_name(), python.out);
}

// The thread sanitizer starts a thread of its own in a forked child, and a process of two threads may not enter a
// name space of its own: its build leaves this test out.
#if !defined(__SANITIZE_THREAD__)
// A name as long as the system allows must come back whole, not as the empty text of an unknown one.
TEST(HostName, KeepsANameOfTheLongestLength) {
    const std::string longest(HOST_NAME_MAX, 'h');
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(channel[0]);
        // A private name space of our own, where the name may be set without privileges. The child tells its
        // parent why the name space was refused, since some refusals are the policy of the machine.
        int refused = 0;
        if (unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) {
            refused = errno;
        }
        (void)!write(channel[1], &refused, sizeof refused);
        if (refused != 0) {
            _exit(2);
        }
        if (sethostname(longest.data(), longest.size()) != 0) {
            _exit(3);
        }
        _exit(thr_get_dns_host_name() == longest ? 0 : 1);
    }
    close(channel[1]);
    int refused = 0;
    const ssize_t got = read(channel[0], &refused, sizeof refused);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof refused));
    // A chroot, a container's default profile or a kernel switch may refuse unprivileged user name spaces: that
    // is the machine's policy, not a fault of ours or a missing tool.
    if (refused == EPERM || refused == EINVAL || refused == ENOSPC || refused == ENOSYS) {
        GTEST_SKIP() << "this machine refuses a private user name space: " << std::strerror(refused);
    }
    ASSERT_EQ(refused, 0) << std::strerror(refused);
    ASSERT_NE(WEXITSTATUS(status), 3) << "the private name space did not let its own host be named";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
