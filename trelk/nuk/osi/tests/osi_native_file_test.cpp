#include "trelk/nuk/osi/osi_native_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/files.h"
#include "trelk/nuk/osi/osi_directory.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

using namespace brenvox_testing;
using testing::Pair;
using testing::UnorderedElementsAre;

std::string native(const char* text) {
    return osi_native_path(text);
}

// The errno of a failed call, or 0 when it succeeded.
template <typename RESULT>
int error_of(const RESULT& result) {
    return static_cast<bool>(result) ? 0 : errno;
}

TEST(NativeFile, LooksUpNamesFromAnOpenDirectory) {
    write_file("folder/file", "12345");
    ASSERT_EQ(symlink("file", "folder/link"), 0);
    ASSERT_EQ(symlink("nowhere", "folder/dangling"), 0);
    const OSI_DESCRIPTOR folder = osi_locate_directory(native("folder"));
    ASSERT_TRUE(folder);
    // Names stay with the directory, not with the path that led to it.
    ASSERT_EQ(rename("folder", "moved"), 0);

    struct CASE {
        const char* name;
        OSI_LINKS links;
        mode_t type;  // 0 for a failure with ENOENT
    };
    for (const CASE& test : {
             CASE{"file", OSI_LINKS::KEEP, S_IFREG},
             CASE{"link", OSI_LINKS::KEEP, S_IFLNK},
             CASE{"link", OSI_LINKS::FOLLOW, S_IFREG},
             CASE{"dangling", OSI_LINKS::KEEP, S_IFLNK},
             CASE{"dangling", OSI_LINKS::FOLLOW, 0},
             CASE{"missing", OSI_LINKS::KEEP, 0},
         }) {
        const auto status = osi_status_at(folder.get(), test.name, test.links);
        EXPECT_EQ(status ? status->st_mode & S_IFMT : 0, test.type) << test.name;
        EXPECT_EQ(error_of(status), test.type == 0 ? ENOENT : 0) << test.name;
    }

    const OSI_DESCRIPTOR file(open("moved/file", O_RDONLY | O_CLOEXEC));
    const auto status = osi_status_of(file.get());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->st_size, 5);
    EXPECT_EQ(error_of(osi_status_of(-1)), EBADF);
    EXPECT_EQ(error_of(osi_locate_directory(native("moved/file"))), ENOTDIR);
}

TEST(NativeFile, DescribesFilesAndDanglingLinks) {
    write_file("file", "123");
    chmod("file", 0444);
    const OSI_DESCRIPTOR file(open("file", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(osi_set_times(file.get(), {1000, 0}, {2000, 0}));
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);

    const auto facts = osi_describe(native("file"));
    ASSERT_TRUE(facts);
    EXPECT_TRUE(S_ISREG(facts->mode));
    EXPECT_EQ(facts->mode & ALLPERMS, 0444U);
    EXPECT_EQ(facts->size, 3U);
    EXPECT_EQ(facts->accessed, 1000);
    EXPECT_EQ(facts->modified, 2000);
    EXPECT_GT(facts->created, 2000);  // birth or change of status, both now

    const auto link = osi_describe(native("dangling"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(S_ISLNK(link->mode));
    EXPECT_EQ(error_of(osi_describe(native("missing"))), ENOENT);
}

TEST(NativeFile, RenamesWithOrWithoutReplacing) {
    struct CASE {
        OSI_TARGET target;
        bool target_exists;
        int error;
    };
    for (const CASE& test : {
             CASE{OSI_TARGET::REPLACE, true, 0},
             CASE{OSI_TARGET::REPLACE, false, 0},
             CASE{OSI_TARGET::KEEP, false, 0},
             CASE{OSI_TARGET::KEEP, true, EEXIST},
         }) {
        write_file("from", "new");
        unlink("to");
        if (test.target_exists) {
            write_file("to", "old");
        }
        EXPECT_EQ(error_of(osi_rename(native("from"), native("to"), test.target)), test.error);
        EXPECT_EQ(read_file("to"), test.error == 0 ? "new" : "old");
        EXPECT_EQ(file_exists("from"), test.error != 0);
    }
    EXPECT_EQ(error_of(osi_rename(native("missing"), native("to"), OSI_TARGET::KEEP)), ENOENT);
    EXPECT_EQ(error_of(osi_rename(native("missing"), native("to"), OSI_TARGET::REPLACE)), ENOENT);
}

TEST(NativeFile, MakesReadsAndResolvesLinks) {
    write_file("folder/file", "");
    ASSERT_TRUE(osi_make_link("folder/../folder/file", native("link")));
    EXPECT_EQ(error_of(osi_make_link("elsewhere", native("link"))), EEXIST);

    EXPECT_EQ(osi_read_link(native("link")), "folder/../folder/file");
    EXPECT_EQ(osi_real_path(native("link")), native("folder/file"));
    EXPECT_EQ(osi_real_path(native("folder/./../folder")), native("folder"));

    EXPECT_EQ(error_of(osi_read_link(native("folder/file"))), EINVAL);
    EXPECT_EQ(error_of(osi_read_link(native("missing"))), ENOENT);
    EXPECT_EQ(error_of(osi_real_path(native("missing"))), ENOENT);

    const timespec accessed{1000, 0};
    const timespec modified{2000, 0};
    ASSERT_TRUE(osi_set_link_times(native("link"), accessed, modified));
    struct stat status {};
    ASSERT_EQ(lstat("link", &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 2000);
    ASSERT_EQ(stat("link", &status), 0);
    EXPECT_NE(status.st_mtim.tv_sec, 2000);  // the file behind it keeps its own
    EXPECT_EQ(error_of(osi_set_link_times(native("missing"), accessed, modified)), ENOENT);
}

TEST(NativeFile, MakesAndRemovesEntries) {
    ASSERT_TRUE(osi_make_directory(native("empty")));
    EXPECT_EQ(error_of(osi_make_directory(native("empty"))), EEXIST);
    write_file("full/file", "");
    ASSERT_EQ(symlink("full", "link"), 0);

    struct CASE {
        const char* name;
        bool as_directory;
        int error;
    };
    for (const CASE& test : {
             CASE{"full", true, ENOTEMPTY},
             CASE{"full", false, EISDIR},
             CASE{"full/file", true, ENOTDIR},
             CASE{"missing", false, ENOENT},
             CASE{"link", false, 0},  // the link goes, the directory stays
             CASE{"empty", true, 0},
             CASE{"full/file", false, 0},
         }) {
        const bool removed = test.as_directory ? osi_remove_directory_at(OSI_CURRENT_DIRECTORY, test.name)
                                               : osi_remove_file_at(OSI_CURRENT_DIRECTORY, test.name);
        EXPECT_EQ(removed ? 0 : errno, test.error) << test.name;
    }
    EXPECT_THAT(list_directory("."), testing::ElementsAre("full"));

    const OSI_DESCRIPTOR full = osi_locate_directory(native("full"));
    write_file("full/again", "");
    EXPECT_TRUE(osi_remove_file_at(full.get(), "again"));
    EXPECT_FALSE(file_exists("full/again"));
}

TEST(NativeFile, ChangesPermissionsAndOwner) {
    write_file("file", "");
    const OSI_DESCRIPTOR file(open("file", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(osi_set_permissions(file.get(), S_IFREG | S_ISVTX | 0640));
    ASSERT_TRUE(osi_set_owner(file.get(), static_cast<uid_t>(-1), getegid()));
    struct stat status {};
    ASSERT_EQ(stat("file", &status), 0);
    EXPECT_EQ(status.st_mode & ALLPERMS, 0640U);  // only the permission bits are taken
    EXPECT_EQ(status.st_gid, getegid());
    EXPECT_EQ(error_of(osi_set_permissions(-1, 0600)), EBADF);
    EXPECT_EQ(error_of(osi_set_owner(-1, 0, 0)), EBADF);
    EXPECT_EQ(error_of(osi_set_times(-1, {}, {})), EBADF);
}

TEST(NativeFile, OpensWithoutWaitingOrEmptying) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // No writer exists: a plain open would wait for one for ever.
    const OSI_DESCRIPTOR pipe = osi_open_to_inspect(native("pipe"));
    ASSERT_TRUE(pipe);
    EXPECT_NE(fcntl(pipe.get(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(pipe.get(), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_TRUE(S_ISFIFO(osi_status_of(pipe.get())->st_mode));

    EXPECT_EQ(error_of(osi_open_to_inspect(native("missing"))), ENOENT);
    EXPECT_FALSE(file_exists("missing"));
}

TEST(NativeFile, CopiesFromFilesAndPipes) {
    std::string content;
    for (int line = 0; content.size() < 300'000; ++line) {
        content += std::to_string(line) + '\n';
    }
    write_file("source", content);

    const OSI_DESCRIPTOR source(open("source", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(lseek(source.get(), 6, SEEK_SET), 6);
    const OSI_DESCRIPTOR target(open("target", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(osi_copy_content(source.get(), target.get()));
    EXPECT_EQ(read_file("target"), content.substr(6));

    // The kernel cannot copy from a pipe; the plain loop takes over.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    OSI_DESCRIPTOR reader(ends[0]);
    OSI_DESCRIPTOR writer(ends[1]);
    ASSERT_EQ(write(writer.get(), "piped", 5), 5);
    writer.reset();
    const OSI_DESCRIPTOR piped(open("piped", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(osi_copy_content(reader.get(), piped.get()));
    EXPECT_EQ(read_file("piped"), "piped");

    const OSI_DESCRIPTOR read_only(open("piped", O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(lseek(source.get(), 0, SEEK_SET), 0);
    EXPECT_FALSE(osi_copy_content(source.get(), read_only.get()));
    EXPECT_EQ(errno, EBADF);
}

TEST(DirectoryListing, ListsEntriesWithTheirKinds) {
    write_file("folder/file", "");
    write_file("folder/inner/file", "");
    ASSERT_EQ(symlink("inner", "folder/link"), 0);
    ASSERT_EQ(symlink("folder", "to_folder"), 0);

    auto listing = OSI_DIRECTORY_LISTING::open(OSI_CURRENT_DIRECTORY, native("folder"), OSI_LINKS::KEEP);
    ASSERT_TRUE(listing);
    ASSERT_EQ(rename("folder", "moved"), 0);  // a listing that has begun goes on
    std::vector<std::pair<std::string, OSI_ENTRY_KIND>> entries;
    for (OSI_LISTED_ENTRY entry; listing->next(entry);) {
        entries.emplace_back(entry.name, entry.kind);
    }
    EXPECT_EQ(errno, ENOENT);
    EXPECT_THAT(entries,
                UnorderedElementsAre(Pair("file", OSI_ENTRY_KIND::OTHER), Pair("inner", OSI_ENTRY_KIND::DIRECTORY),
                                     Pair("link", OSI_ENTRY_KIND::LINK)));

    auto inner = OSI_DIRECTORY_LISTING::open(listing->descriptor(), "inner", OSI_LINKS::KEEP);
    ASSERT_TRUE(inner);
    OSI_LISTED_ENTRY entry;
    ASSERT_TRUE(inner->next(entry));
    EXPECT_EQ(entry.name, "file");
    EXPECT_FALSE(inner->next(entry));

    EXPECT_TRUE(OSI_DIRECTORY_LISTING::open(listing->descriptor(), "link", OSI_LINKS::FOLLOW));
    EXPECT_EQ(error_of(OSI_DIRECTORY_LISTING::open(listing->descriptor(), "link", OSI_LINKS::KEEP)), ENOTDIR);
    EXPECT_EQ(error_of(OSI_DIRECTORY_LISTING::open(listing->descriptor(), "file", OSI_LINKS::FOLLOW)), ENOTDIR);
    EXPECT_EQ(error_of(OSI_DIRECTORY_LISTING::open(OSI_CURRENT_DIRECTORY, "missing", OSI_LINKS::FOLLOW)), ENOENT);
}

TEST(DirectoryListing, TellsKindsFromAStatus) {
    write_file("file", "");
    ASSERT_EQ(symlink("file", "link"), 0);
    struct stat status {};
    ASSERT_EQ(lstat("file", &status), 0);
    EXPECT_EQ(osi_entry_kind(status), OSI_ENTRY_KIND::OTHER);
    ASSERT_EQ(lstat("link", &status), 0);
    EXPECT_EQ(osi_entry_kind(status), OSI_ENTRY_KIND::LINK);
    ASSERT_EQ(lstat(".", &status), 0);
    EXPECT_EQ(osi_entry_kind(status), OSI_ENTRY_KIND::DIRECTORY);
}

}  // namespace
