#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include "testing/full_disk.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/tests/fio_test_support.h"
#include "trelk/nuk/mem/mem_messages.h"

namespace fio_testing {
namespace {

constexpr size_t SIZE_LIMIT = 4096;

NAMES listing(const char* pattern) {
    NAMES names;
    FIO_FIND_DATA record;
    const FIO_FIND_HANDLE handle = FS::findfirst(pattern, &record);
    if (handle != FIO_INVALID_FIND_HANDLE) {
        do {
            names.emplace_back(record.name);
        } while (FS::findnext(handle, &record) == 0);
        EXPECT_EQ(errno, ENOENT);
        EXPECT_EQ(FS::findclose(handle), 0);
        EXPECT_EQ(FS::findclose(handle), -1);
    }
    return names;
}

TEST(FioFileSystem, AnswersQueries) {
    shell("mkdir d empty; touch -d @1000 d/A.txt; mkfifo pipe; ln -s nowhere dangling");
    for (const char* present : {"d/*.TXT", "d\\A.txt", "dangling", "d/"}) {
        EXPECT_TRUE(FS::exists(present)) << present;
    }
    for (const char* absent : {"d/a.txt", "d/*.v", "", "//*", "*/A.txt", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(FS::exists(absent));
    }
    EXPECT_FALSE(FS::exists(std::string(1024, '/')));
    EXPECT_TRUE(FS::is_regular_file("d/A.txt"));
    EXPECT_FALSE(FS::is_regular_file("pipe"));
    EXPECT_TRUE(FS::is_directory_empty("empty"));
    EXPECT_FALSE(FS::is_directory_empty("d"));
    EXPECT_FALSE(FS::is_directory_empty("pipe"));
    const int64_t times[] = {1000, 1001};
    EXPECT_FALSE(FS::is_older("d/A.txt", &times[0]));
    EXPECT_TRUE(FS::is_older("d/A.txt", &times[1]));
    EXPECT_TRUE(FS::is_older("missing", nullptr));
}

TEST(FioFileSystem, ANullBufferOfSizeZeroGetsTheCurrentDirectoryWhateverItsLength) {
    expect_in_fork([] {
        for (int depth = 0; depth < 6; ++depth) {
            const std::string name(250, static_cast<char>('a' + depth));
            ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
            ASSERT_EQ(chdir(name.c_str()), 0);
            const std::unique_ptr<char, decltype(&std::free)> expected(getcwd(nullptr, 0), std::free);
            const std::unique_ptr<char, decltype(&std::free)> directory(FS::get_current_directory(nullptr, 0),
                                                                        std::free);
            ASSERT_NE(directory, nullptr) << depth;
            EXPECT_STREQ(directory.get(), expected.get());
        }
        const size_t length =
            std::strlen(std::unique_ptr<char, decltype(&std::free)>(getcwd(nullptr, 0), std::free).get());
        std::vector<char> buffer(length);
        EXPECT_EQ(FS::get_current_directory(buffer.data(), buffer.size()), nullptr);
        EXPECT_EQ(FS::get_current_directory(nullptr, length), nullptr);
    });
}

TEST(FioFileSystem, CreatesDirectoriesAndFiles) {
    EXPECT_TRUE(FS::create("a/b\\c"));
    EXPECT_TRUE(FS::create("a/b/c/"));
    EXPECT_TRUE(FS::touch("bare"));
    EXPECT_TRUE(FS::touch("x:y"));
    EXPECT_TRUE(FS::touch("n/f"));
    for (const char* impossible : {"bare", "bare/d", "", "C:/d"}) {
        EXPECT_FALSE(FS::create(impossible)) << impossible;
    }
    EXPECT_EQ(tree_of("."), (NAMES{"a", "a/b", "a/b/c", "bare", "n", "n/f", "x:y"}));

    shell("echo kept > old; touch -d @1000 old");
    EXPECT_TRUE(FS::touch("old"));
    EXPECT_EQ(read_file("old"), "kept\n");
    EXPECT_EQ(status_of("old").st_mtime, 1000);
}

TEST(FioFileSystem, CopyCarriesContentModeAndTime) {
    shell("head -c 300000 /dev/urandom > source; chmod 757 source; touch -d @1000 source; echo old > target");
    EXPECT_TRUE(FS::copy("source", "target", false, true));
    EXPECT_EQ(read_file("target"), "old\n");
    EXPECT_NE(status_of("target").st_mtime, 1000);

    EXPECT_TRUE(FS::copy("source", "target", true, true));
    EXPECT_TRUE(read_file("target") == read_file("source"));
    EXPECT_EQ(mode_of("target"), 0757U);
    EXPECT_EQ(status_of("target").st_mtime, 1000);

    EXPECT_TRUE(FS::copy("/proc/version", "sizeless", false, false));
    EXPECT_EQ(read_file("sizeless"), shell("cat /proc/version"));
}

TEST(FioFileSystem, CopyRefusesWhatItCannotDo) {
    shell("echo new > source; echo old > locked; chmod 444 locked; mkfifo pipe; mkdir d; touch d/f");
    const NAMES before = tree_of(".");
    const std::pair<const char*, const char*> cases[] = {{"missing", "t"},     {"pipe", "t"},   {"d", "t"},
                                                         {"source", "locked"}, {"source", "d"}, {"source", "no/t"},
                                                         {"source", "pipe"},   {"source", ""}};
    for (const auto& [source, target] : cases) {
        EXPECT_FALSE(FS::copy(source, target, true, false)) << source << " to " << target;
    }
    EXPECT_EQ(tree_of("."), before);
    EXPECT_EQ(read_file("locked"), "old\n");
}

TEST(FioFileSystem, MoveNeverLosesAFile) {
    const std::string content(2 * SIZE_LIMIT, 'x');
    write_file("source", content);
    shell("echo old > target; ln -s source link");
    EXPECT_TRUE(FS::move("source", "./source", true, false));
    EXPECT_TRUE(FS::move("source", "link", true, false));
    EXPECT_FALSE(FS::move("source", "target", false, false));
    expect_in_fork([] {
        const brenvox_testing::FULL_DISK disk(SIZE_LIMIT);
        EXPECT_FALSE(FS::move("source", "target", true, false));
    });
    EXPECT_EQ(read_file("target"), "old\n");
    EXPECT_EQ(tree_of("."), (NAMES{"link", "source", "target"}));

    EXPECT_TRUE(FS::move("source", "target", true, false));
    EXPECT_EQ(read_file("target"), content);
    EXPECT_FALSE(file_exists("source"));
}

TEST(FioFileSystem, RemovesAndExplainsFailures) {
    static NAMES messages;
    mem_set_msg_local_vdebug_callback([](const char* tag, const char* format, va_list args) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        messages.push_back(tag + std::string(": ") + text);
        return true;
    });
    shell("mkdir empty empty2 full; touch file full/f locked; chmod 444 locked; ln -s full link");
    for (const char* removable : {"file", "empty/", "link/"}) {
        EXPECT_TRUE(FS::remove(removable)) << removable;
    }
    EXPECT_TRUE(FS::native_remove("empty2"));
    EXPECT_TRUE(FS::remove_if_exists("missing"));
    EXPECT_FALSE(FS::native_remove("full"));
    EXPECT_EQ(errno, ENOTEMPTY);
    EXPECT_FALSE(FS::native_remove("locked"));
    EXPECT_THAT(messages, testing::IsEmpty());

    EXPECT_FALSE(FS::remove("full"));
    EXPECT_FALSE(FS::remove("locked"));
    EXPECT_EQ(messages, (NAMES{"FIO: Failed to RemoveDirectory full on Windows (39)",
                               "FIO: Failed to DeleteFile locked on Windows (13)",
                               "FIO: Failed to GetFileAttributes locked on Windows (13)"}));
    EXPECT_EQ(tree_of("."), (NAMES{"full", "full/f", "locked"}));
}

// A name as a user has it, from the command line or a file dialog, which holds the character that listings give for a
// backslash: each operation reaches the file of that name, never its neighbour with a backslash.
TEST(FioFileSystem, ANameHoldingTheBackslashStandInReachesItsOwnFile) {
    const std::string real = "d/a\uF05Cb.txt";
    write_file(real, "stand-in");
    write_file("d/a\\b.txt", "backslash");
    EXPECT_TRUE(FS::exists(real.c_str()));
    EXPECT_TRUE(FS::copy(real, "copy.txt", false, false));
    EXPECT_EQ(read_file("copy.txt"), "stand-in");
    EXPECT_TRUE(FS::remove(real.c_str()));
    EXPECT_EQ(tree_of("d"), NAMES{"a\\b.txt"});
    EXPECT_FALSE(FS::exists(real.c_str()));

    // The backslash's file is reached through the text that a listing gives for it.
    const NAMES listed = listing("d/a*");
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_TRUE(FS::remove(("d/" + listed[0]).c_str()));
    EXPECT_EQ(tree_of("d"), NAMES{});
}

TEST(FioFileSystem, AReaderNeverMissesARenamedTarget) {
    write_file("target", "whole");
    std::atomic<int> bad_reads = 0;
    std::jthread reader([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::string content;
            std::ifstream("target") >> content;
            bad_reads += content != "whole";
        }
    });
    write_file("even", "whole");
    write_file("odd", "whole");
    for (int round = 0; round < 10000; ++round) {
        ASSERT_EQ(link(round % 2 == 0 ? "even" : "odd", "next"), 0);
        ASSERT_TRUE(FS::rename("next", "target"));
    }
    EXPECT_FALSE(FS::rename("missing", "target"));
    EXPECT_EQ(bad_reads, 0);
}

TEST(FioFileSystem, TemporaryNamesAreDistinctAndStayInTheDirectory) {
    std::set<std::string> names;
    for (int round = 0; round < 100; ++round) {
        names.insert(FS::get_tmp_path("a/b/c"));
    }
    EXPECT_EQ(names.size(), 100U);
    EXPECT_THAT(names, testing::Each(testing::MatchesRegex(R"(a/b/\.brenvox\.[0-9A-F]{1,16}\.tmp)")));
}

TEST(FioFileSystem, ListsMatchesInAFixedOrder) {
    shell("mkdir d d/sub; cd d; touch b.v A.V a.v .h.v '[x].v' é.v plain");
    EXPECT_EQ(listing("d/*.*"), (NAMES{".", "..", ".h.v", "[x].v", "A.V", "a.v", "b.v", "plain", "sub", "é.v"}));
    EXPECT_EQ(listing("d/?.v"), (NAMES{"A.V", "a.v", "b.v", "é.v"}));
    EXPECT_EQ(listing("d/[x]*"), NAMES{"[x].v"});
    EXPECT_EQ(listing("d/a.v"), NAMES{"a.v"});
    EXPECT_EQ(listing("d/B.v"), NAMES{});
    EXPECT_THAT(listing("d/*.V"),
                testing::UnorderedElementsAreArray(lines_of(shell("find d -iname '*.V' -printf '%f\\n'"))));

    shell("truncate -s 5G big; touch -d @1000 big; chmod 444 big");
    FIO_FIND_DATA record;
    FS::findclose(FS::findfirst("b?g", &record));
    EXPECT_EQ(record.size, uint64_t{5} << 30);
    EXPECT_EQ(record.time_write, 1000);
    EXPECT_EQ(record.attrib, FIO_ATTRIBUTE_READ_ONLY);
    FS::findclose(FS::findfirst("d/su*", &record));
    EXPECT_TRUE(record.is_directory());
}

TEST(FioFileReplacement, ReplacesOnCommitThroughLinksAndKeepsTheMode) {
    shell("mkdir real; echo old > real/f; chmod 662 real/f; ln -s real/f link; ln -s real/new dangling");
    FIO_FILE_REPLACEMENT file("link");
    ASSERT_TRUE(file.write("new "));
    std::ofstream(file.temporary_path(), std::ios::app) << "text";
    EXPECT_EQ(read_file("link"), "old\n");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_file("real/f"), "new text");
    EXPECT_EQ(mode_of("real/f"), 0662U);
    EXPECT_FALSE(file.commit());

    EXPECT_TRUE(FIO_FILE_REPLACEMENT("dangling").commit());
    EXPECT_EQ(tree_of("real"), (NAMES{"f", "new"}));
    EXPECT_TRUE(S_ISLNK(status_of("link").st_mode));

    // Links that lead to a bare name beside them, from a name without a directory.
    shell("echo old > beside; ln -s beside near; ln -s later near_dangling");
    for (const char* name : {"near", "near_dangling"}) {
        FIO_FILE_REPLACEMENT near(name);
        EXPECT_TRUE(near.write(name) && near.commit()) << name;
        EXPECT_TRUE(S_ISLNK(status_of(name).st_mode)) << name;
    }
    EXPECT_EQ(read_file("beside"), "near");
    EXPECT_EQ(read_file("later"), "near_dangling");
}

TEST(FioFileReplacement, LeavesTheTargetAloneUnlessAllWentWell) {
    shell("echo old > f; touch locked; chmod 444 locked; mkdir d; ln -s loop loop");
    EXPECT_TRUE(FIO_FILE_REPLACEMENT("f").write("abandoned"));
    expect_in_fork([] {
        const brenvox_testing::FULL_DISK disk(SIZE_LIMIT);
        FIO_FILE_REPLACEMENT file("f");
        EXPECT_FALSE(file.write(std::string(2 * SIZE_LIMIT, 'x')));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.error(), EFBIG);
    });
    const std::pair<const char*, int> refusals[] = {
        {"locked", EACCES}, {"d", EISDIR}, {"no/f", ENOENT}, {"", ENOENT}, {"loop", ELOOP}};
    for (const auto& [target, error] : refusals) {
        EXPECT_EQ(FIO_FILE_REPLACEMENT(target).error(), error) << target;
    }
    EXPECT_EQ(read_file("f"), "old\n");
    EXPECT_EQ(tree_of("."), (NAMES{"d", "f", "locked", "loop"}));
}

// The file being written has no name until its commit, so a writer that is killed leaves nothing behind.
TEST(FioFileReplacement, AKilledWriterLeavesOnlyTheOldFile) {
    shell("echo old > f");
    CHILD_PROCESS writer([] {
        FIO_FILE_REPLACEMENT file("f");
        if (file.write(std::string(100000, 'x'))) {
            raise(SIGKILL);
        }
    });
    EXPECT_EQ(writer.wait().exit_code, 128 + SIGKILL);
    EXPECT_EQ(tree_of("."), NAMES{"f"});
    EXPECT_EQ(read_file("f"), "old\n");
}

TEST(FioFileReplacement, WritesAPipeInPlaceAndDoesNotWaitForAReader) {
    shell("mkfifo pipe");
    const FIO_FILE_REPLACEMENT alone("pipe");
    EXPECT_FALSE(alone.is_open());
    EXPECT_EQ(alone.error(), ENXIO);

    const int reader = open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FIO_FILE_REPLACEMENT file("pipe");
    EXPECT_TRUE(file.write("through") && file.commit());
    char read_back[16] = {};
    EXPECT_EQ(read(reader, read_back, sizeof read_back), 7);
    EXPECT_STREQ(read_back, "through");
    close(reader);
    EXPECT_TRUE(S_ISFIFO(status_of("pipe").st_mode));
}

// A program that runs with standard output closed and opens its settings gets descriptor 1 for them; they are still
// a file of their own, replaced whole, and no stream of the process.
TEST(FioFileReplacement, AFileOpenedInThePlaceOfAClosedStandardOutputIsReplaced) {
    write_file("settings", "old settings");
    const CHILD_RESULT child = run_forked([] {
        close(STDOUT_FILENO);
        const int opened = open("settings", O_RDONLY | O_CLOEXEC);
        FIO_FILE_REPLACEMENT file("settings");
        _exit(opened == STDOUT_FILENO && file.write("new") && file.commit() ? 0 : 1);
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(read_file("settings"), "new");
}

// touch of something that is there leaves it alone, and does not wait for the reader of a pipe.
TEST(FioFileSystem, TouchLeavesAPipeAlone) {
    shell("mkfifo pipe; mkdir folder; ln -s missing/new dangling");
    EXPECT_TRUE(FIO_FILE_SYSTEM::touch("pipe"));
    EXPECT_FALSE(FIO_FILE_SYSTEM::touch("folder"));
    EXPECT_TRUE(FIO_FILE_SYSTEM::touch("made/file"));
    EXPECT_TRUE(file_exists("made/file"));
    EXPECT_FALSE(FIO_FILE_SYSTEM::touch("dangling"));  // its directory is missing, as for the shell's touch
    EXPECT_TRUE(S_ISLNK(status_of("dangling").st_mode));
}

}  // namespace
}  // namespace fio_testing
