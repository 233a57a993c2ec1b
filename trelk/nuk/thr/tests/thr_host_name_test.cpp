#include "trelk/nuk/thr/thr_host_name.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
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
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A private name space of our own, where the name may be set without privileges.
        if (unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0 || sethostname(longest.data(), longest.size()) != 0) {
            _exit(2);
        }
        _exit(thr_get_dns_host_name() == longest ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "this machine lets no process name its own host in a private name space";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
