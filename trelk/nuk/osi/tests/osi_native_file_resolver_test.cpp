#include "trelk/nuk/osi/osi_native_file_resolver.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using namespace std::chrono_literals;

constexpr uid_t OTHER_USER = 65534;

std::string here() {
    return osi_native_path(".");
}

struct NAMING {
    const char* name;
    OSI_FILE_KIND kind;
    const char* end;  // relative to the scratch directory; "" for the name itself, nullptr for a failure
    int error = 0;
};

class Resolver : public testing::Test {
protected:
    void SetUp() override {
        write_file("file", "content");
        ASSERT_EQ(mkdir("folder", 0755), 0);
        ASSERT_EQ(symlink("file", "link"), 0);
        ASSERT_EQ(symlink("link", "chain"), 0);
        ASSERT_EQ(symlink("folder/new", "dangling"), 0);
        ASSERT_EQ(symlink("missing/deeper/new", "deep"), 0);
        ASSERT_EQ(symlink("loop", "loop"), 0);
        ASSERT_EQ(symlink("q", "p"), 0);
        ASSERT_EQ(symlink("p", "q"), 0);
        ASSERT_EQ(symlink("folder", "linked"), 0);
        ASSERT_EQ(symlink("../file", "folder/up"), 0);
        ASSERT_EQ(link("file", "hard"), 0);
        ASSERT_EQ(mkfifo("fifo", 0644), 0);
        ASSERT_EQ(symlink(".", "self"), 0);
        ASSERT_EQ(symlink("/dev/stdout", "out"), 0);
    }
};

TEST_F(Resolver, TellsWhereEveryNamingEndsAndWhatIsThere) {
    const NAMING cases[] = {
        {"file", OSI_FILE_KIND::REGULAR, ""},
        {"link", OSI_FILE_KIND::REGULAR, "file"},
        {"chain", OSI_FILE_KIND::REGULAR, "file"},
        {"dangling", OSI_FILE_KIND::MISSING, "folder/new"},
        {"deep", OSI_FILE_KIND::MISSING, "missing/deeper/new"},
        {"loop", OSI_FILE_KIND::MISSING, nullptr, ELOOP},
        {"p", OSI_FILE_KIND::MISSING, nullptr, ELOOP},
        {"linked/up", OSI_FILE_KIND::REGULAR, "file"},
        {"self/self/file", OSI_FILE_KIND::REGULAR, "file"},
        {"hard", OSI_FILE_KIND::REGULAR, ""},
        {"./folder/../file", OSI_FILE_KIND::REGULAR, ""},
        {"fifo", OSI_FILE_KIND::PIPE, ""},
        {"folder", OSI_FILE_KIND::DIRECTORY, ""},
        {"linked", OSI_FILE_KIND::DIRECTORY, "folder"},
        {"file/inside", OSI_FILE_KIND::MISSING, nullptr, ENOTDIR},
        {"missing", OSI_FILE_KIND::MISSING, ""},
        {"/dev/null", OSI_FILE_KIND::DEVICE, ""},
        {"/", OSI_FILE_KIND::DIRECTORY, ""},
    };
    for (const NAMING& naming : cases) {
        const auto resolved = osi_resolve_name(naming.name);
        if (naming.end == nullptr) {
            EXPECT_FALSE(resolved) << naming.name;
            EXPECT_EQ(errno, naming.error) << naming.name;
            continue;
        }
        ASSERT_TRUE(resolved) << naming.name << ": " << errno;
        EXPECT_EQ(resolved->kind, naming.kind) << naming.name;
        EXPECT_EQ(resolved->end, *naming.end ? here() + '/' + naming.end : std::string(naming.name)) << naming.name;
    }
    // A link that reaches its end through a missing directory says so.
    EXPECT_TRUE(osi_resolve_name("deep")->directory_missing);
    EXPECT_FALSE(osi_resolve_name("dangling")->directory_missing);
    EXPECT_EQ(osi_end_of_links("deep"), "");
    EXPECT_EQ(osi_end_of_links("loop"), "");
    EXPECT_EQ(osi_end_of_links("dangling"), here() + "/folder/new");
    // Two names of one file lead to one inode, which the file opened by either of them is.
    const auto file = osi_resolve_name("file");
    const auto hard = osi_resolve_name("hard");
    EXPECT_EQ(file->inode, hard->inode);
    const int opened = open("chain", O_RDONLY | O_CLOEXEC);
    EXPECT_TRUE(file->is_same_file(opened));
    close(opened);
}

TEST_F(Resolver, KnowsTheProcessesOwnStreamsByEveryName) {
    for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "out"}) {
        const auto resolved = osi_resolve_name(name);
        ASSERT_TRUE(resolved) << name;
        EXPECT_EQ(resolved->kind, OSI_FILE_KIND::OWN_STREAM) << name;
        EXPECT_EQ(resolved->own_descriptor, 1) << name;
    }
    EXPECT_FALSE(osi_resolve_name("/proc/self/fd/987"));
    EXPECT_EQ(errno, EBADF);
}

// A settings file that the program opens while standard output is closed gets its number, but is no stream.
TEST_F(Resolver, AFileOpenedInThePlaceOfClosedStandardOutputIsNoStream) {
    write_file("log", "");
    const CHILD_RESULT opened = run_forked([] {
        close(1);
        const int settings = open("log", O_WRONLY | O_CLOEXEC);
        const auto resolved = osi_resolve_name("log");
        _exit(settings == 1 && resolved && resolved->kind == OSI_FILE_KIND::REGULAR ? 0 : 1);
    });
    EXPECT_EQ(opened.exit_code, 0);
}

TEST_F(Resolver, TellsATerminalFromADevice) {
    int controller = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    const std::string name = ttyname(terminal);
    EXPECT_EQ(osi_resolve_name(name)->kind, OSI_FILE_KIND::TERMINAL);
    ASSERT_EQ(mknod("zero", S_IFCHR | 0666, makedev(1, 5)), 0);
    EXPECT_EQ(osi_resolve_name("zero")->kind, OSI_FILE_KIND::DEVICE);
    close(terminal);
    close(controller);
}

// Another user's link in a sticky directory open to all is not followed, as the kernel's protected links have it;
// the user's own is.
TEST_F(Resolver, FollowsNoLinkThatAnotherUserPlantedInASharedDirectory) {
    ASSERT_EQ(mkdir("shared", 01777), 0);
    ASSERT_EQ(chmod("shared", 01777), 0);
    ASSERT_EQ(symlink("../file", "shared/planted"), 0);
    ASSERT_EQ(lchown("shared/planted", OTHER_USER, OTHER_USER), 0);
    ASSERT_EQ(symlink("../file", "shared/own"), 0);
    EXPECT_FALSE(osi_resolve_name("shared/planted"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(osi_resolve_name("shared/own")->kind, OSI_FILE_KIND::REGULAR);
    // A file that another user left there is reported as such.
    write_file("shared/theirs", "x");
    ASSERT_EQ(chown("shared/theirs", OTHER_USER, OTHER_USER), 0);
    const auto theirs = osi_resolve_name("shared/theirs");
    EXPECT_TRUE(theirs->foreign());
    EXPECT_TRUE(theirs->in_shared_directory());
    EXPECT_FALSE(osi_resolve_name("file")->foreign());
    ASSERT_EQ(chmod("file", 0666), 0);
    EXPECT_TRUE(osi_resolve_name("file")->foreign());  // anyone may write it
}

// A colleague's link in a directory that a group shares without the sticky bit is followed, as everywhere else; in
// one where the sticky bit or the mode lets others put entries that they cannot be made to answer for, it is not.
TEST_F(Resolver, FollowsAColleaguesLinkInAGroupDirectoryWithoutTheStickyBit) {
    const struct {
        mode_t mode;
        bool followed;
    } cases[] = {{02775, true}, {02770, true}, {0755, true}, {01770, false}, {0777, false}, {01777, false}};
    for (const auto& [mode, followed] : cases) {
        const std::string directory = "group" + std::to_string(mode);
        ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
        ASSERT_EQ(chmod(directory.c_str(), mode), 0);
        ASSERT_EQ(symlink("../file", (directory + "/theirs").c_str()), 0);
        ASSERT_EQ(lchown((directory + "/theirs").c_str(), OTHER_USER, OTHER_USER), 0);
        const auto resolved = osi_resolve_name(directory + "/theirs");
        EXPECT_EQ(static_cast<bool>(resolved), followed) << std::oct << mode;
        if (resolved) {
            EXPECT_EQ(resolved->kind, OSI_FILE_KIND::REGULAR) << std::oct << mode;
        }
    }
}

// A user whose working directory lies below one that it may not search (a service that changed into its directory
// and gave up its rights) reaches the names below it, as the kernel does for a relative name.
TEST_F(Resolver, WalksBelowTheWorkingDirectoryWhateverLiesAboveIt) {
    ASSERT_EQ(chmod("..", 0700), 0);
    ASSERT_EQ(chmod(".", 0755), 0);
    const CHILD_RESULT child = run_forked([] {
        if (setgroups(0, nullptr) != 0 || setresgid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 ||
            setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 || access("../work", F_OK) == 0) {
            _exit(100);  // the directory above must be closed to this user
        }
        for (const char* name : {"file", "chain", "folder/up", "./linked/../file"}) {
            const auto resolved = osi_resolve_name(name);
            const OSI_DESCRIPTOR file = resolved ? osi_open_resolved_for_reading(*resolved) : OSI_DESCRIPTOR();
            std::printf("%s:%s:%d ", name, resolved ? osi_file_kind_name(resolved->kind) : std::strerror(errno),
                        file ? 1 : 0);
        }
        std::fflush(stdout);
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out,
              "file:regular file:1 chain:regular file:1 folder/up:regular file:1 ./linked/../file:regular file:1 ");
}

TEST_F(Resolver, OpensAPipeWithoutWaitingForAReader) {
    const auto fifo = osi_resolve_name("fifo");
    const OSI_DESCRIPTOR none = osi_open_resolved_for_writing(*fifo, false);
    EXPECT_FALSE(none);
    EXPECT_EQ(errno, ENXIO);
    const OSI_DESCRIPTOR reader(open("fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const OSI_DESCRIPTOR writer = osi_open_resolved_for_writing(*fifo, false);
    ASSERT_TRUE(writer);
    EXPECT_EQ(write(writer.get(), "x", 1), 1);
}

TEST_F(Resolver, RefusesAFileThatChangedSinceItWasResolved) {
    const auto resolved = osi_resolve_name("link");
    ASSERT_EQ(rename("hard", "file"), 0);  // same inode: still the file
    EXPECT_TRUE(osi_open_resolved_for_reading(*resolved));
    write_file("other", "new");
    ASSERT_EQ(rename("other", "file"), 0);
    EXPECT_FALSE(osi_open_resolved_for_reading(*resolved));
    EXPECT_EQ(errno, ESTALE);
}

TEST_F(Resolver, BoundsAReadOfAnEndlessDeviceOrASilentPipe) {
    const OSI_DESCRIPTOR zero(open("/dev/zero", O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const auto endless = osi_read_bounded(zero.get(), 100000, 1000ms);
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->bytes.size(), 100000U);
    EXPECT_FALSE(endless->complete);

    const OSI_DESCRIPTOR reader(open("fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const OSI_DESCRIPTOR writer(open("fifo", O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(write(writer.get(), "a=1\n", 4), 4);
    const auto start = std::chrono::steady_clock::now();
    const auto silent = osi_read_bounded(reader.get(), 100000, 200ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->bytes, "a=1\n");
    EXPECT_FALSE(silent->complete);

    // At, below and past the limit, beside the whole file.
    for (const size_t limit : {100U, 8U, 7U, 6U}) {
        const OSI_DESCRIPTOR plain(open("file", O_RDONLY | O_CLOEXEC));
        const auto bounded = osi_read_bounded(plain.get(), limit, 10ms);
        EXPECT_EQ(bounded->bytes, std::string("content").substr(0, limit)) << limit;
        EXPECT_EQ(bounded->complete, limit >= 7) << limit;
    }
}

TEST(StorePolicy, RefusesWhatAStoreCannotKeepWithAClearText) {
    EXPECT_EQ(osi_store_action(OSI_STORE::SEGMENT, OSI_FILE_KIND::PIPE), OSI_FILE_ACTION::REFUSE);
    EXPECT_EQ(osi_store_action(OSI_STORE::RESULTS, OSI_FILE_KIND::MISSING), OSI_FILE_ACTION::APPEND);
    EXPECT_EQ(osi_store_action(OSI_STORE::INI_READER, OSI_FILE_KIND::PIPE), OSI_FILE_ACTION::READ_BOUNDED);
    EXPECT_EQ(osi_refusal_text(OSI_STORE::SETTINGS, OSI_FILE_KIND::DIRECTORY),
              "a directory is no place for the settings");
    EXPECT_EQ(osi_refusal_text(OSI_STORE::DOWNLOAD, OSI_FILE_KIND::PIPE), "a pipe is no place for a download");
}

}  // namespace
