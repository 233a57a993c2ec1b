#include "trelk/nuk/osi/osi_private_file.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "testing/files.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;

std::span<const std::byte> bytes_of(std::string_view text) {
    return std::as_bytes(std::span(text));
}

mode_t permissions_of(const char* path) {
    struct stat status {};
    EXPECT_EQ(lstat(path, &status), 0);
    return status.st_mode & ALLPERMS;
}

TEST(PrivateFile, ThePublisherOfTheFirstFileWins) {
    ASSERT_TRUE(osi_make_private_directory(osi_native_path("keys")));
    EXPECT_EQ(permissions_of("keys"), 0700);
    const std::string key = osi_native_path("keys/key");

    EXPECT_TRUE(osi_publish_private_file(key, bytes_of("first")));
    EXPECT_FALSE(osi_publish_private_file(key, bytes_of("second")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_file("keys/key"), "first");
    EXPECT_EQ(permissions_of("keys/key"), 0600);
    EXPECT_THAT(list_directory("keys"), ElementsAre("key"));

    std::array<std::byte, 5> buffer{};
    ASSERT_TRUE(osi_read_private_file(key, buffer));
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()), "first");

    EXPECT_FALSE(osi_publish_private_file(osi_native_path("missing/key"), bytes_of("lost")));
    EXPECT_EQ(errno, ENOENT);
}

TEST(PrivateFile, ADirectoryOthersMayEnterIsNotPrivate) {
    mkdir("open", 0755);
    symlink("keys", "link");
    mkdir("keys", 0700);
    EXPECT_FALSE(osi_make_private_directory(osi_native_path("open")));
    EXPECT_FALSE(osi_make_private_directory(osi_native_path("link")));
    EXPECT_TRUE(osi_make_private_directory(osi_native_path("keys")));
}

TEST(PrivateFile, OnlyTheUsersOwnFileIsRead) {
    write_file("own", "0123456789");
    chmod("own", 0600);
    write_file("shared", "0123456789");
    chmod("shared", 0640);
    // Only the superuser can give a file away; another user's tests do without one.
    write_file("foreign", "0123456789");
    chmod("foreign", 0600);
    ASSERT_EQ(osi_user_id() == 0 ? chown("foreign", 1, static_cast<gid_t>(-1)) : unlink("foreign"), 0);
    symlink("own", "link");
    mkdir("folder", 0700);

    std::array<std::byte, 8> buffer{};
    EXPECT_TRUE(osi_read_private_file(osi_native_path("own"), buffer));
    for (const char* refused : {"shared", "foreign", "link", "folder", "missing"}) {
        EXPECT_FALSE(osi_read_private_file(osi_native_path(refused), buffer)) << refused;
    }
    std::array<std::byte, 11> too_long{};
    EXPECT_FALSE(osi_read_private_file(osi_native_path("own"), too_long));
}

}  // namespace
