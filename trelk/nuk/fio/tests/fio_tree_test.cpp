#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "testing/wait_until.h"
#include "trelk/nuk/fio/fio_directory_iterator.h"
#include "trelk/nuk/fio/fio_errc.h"
#include "trelk/nuk/fio/tests/fio_test_support.h"

namespace fio_testing {
namespace {

TEST(FioTree, CopiesAndRemovesAwkwardNamesWithoutLeavingTheTree) {
    for (const char* name : {"é", "bad\xff", "a:b", "C:/f", "..\\..\\x", "real\uF05C", "Case", "case", "*", "d*/?/f"}) {
        write_file(std::string("w/source/") + name, name);
    }
    write_file("outside/precious", "keep");
    write_file("x", "keep");
    shell("cd w/source; mkdir empty; ln -s ../../outside out; ln -s . loop; ln -s nowhere dangling; chmod 755 case");

    ASSERT_TRUE(FS::copy_dir("w/source", "w/new/target", false, false));
    EXPECT_EQ(output_of({"diff", "-r", "--no-dereference", "w/source", "w/new/target"}), "");
    EXPECT_EQ(mode_of("w/new/target/case"), 0755U);

    EXPECT_TRUE(FS::remove_recursively("w/source/out/"));
    EXPECT_TRUE(FS::remove_recursively("w"));
    EXPECT_EQ(tree_of("."), (NAMES{"outside", "outside/precious", "x"}));
}

TEST(FioTree, CopyDirMergesIntoAnExistingTree) {
    shell("mkdir s t; echo new > s/f; echo new > s/g; echo old > t/f; ln -s one s/l; ln -s two t/l");
    EXPECT_TRUE(FS::copy_dir("s", "t", false, false));
    EXPECT_EQ(shell("cat t/f t/g; readlink t/l"), "old\nnew\ntwo\n");
    EXPECT_TRUE(FS::copy_dir("s/", "t/", true, true));
    EXPECT_EQ(shell("cat t/f t/g; readlink t/l"), "new\nnew\none\n");
}

TEST(FioTree, CopyDirRefusesDangerousRequests) {
    shell("mkdir -p s/d t outside; touch s/d/f; ln -s s alias; ln -s ../outside t/d");
    const NAMES before = tree_of(".");
    const std::pair<const char*, const char*> cases[] = {{"missing", "new"}, {"s/d/f", "new"}, {"s", "s/d/new/deeper"},
                                                         {"s", "alias/new"}, {"s", "t"},       {"s", ""}};
    for (const auto& [source, target] : cases) {
        EXPECT_FALSE(FS::copy_dir(source, target, true, false)) << source << " to " << target;
    }
    EXPECT_EQ(tree_of("."), before);
    EXPECT_TRUE(FS::copy_dir("s", "s2", true, false));
}

TEST(FioTree, ALinkDoesNotReplaceTheFileItLeadsTo) {
    shell("mkdir s t; echo only > t/f; ln -s ../t/f s/f");
    EXPECT_TRUE(FS::copy_dir("s", "t", true, false));
    EXPECT_EQ(read_file("t/f"), "only\n");
}

TEST(FioTree, CopiesAndRemovesByPattern) {
    shell("mkdir -p s/sub; touch s/a:b.v s/B.V s/c.txt");
    EXPECT_TRUE(FS::copy_files("s/*.v", "t", false, false));
    EXPECT_EQ(tree_of("t"), (NAMES{"B.V", "a:b.v"}));
    EXPECT_FALSE(FS::copy_files("s/s*", "t", false, false));

    EXPECT_TRUE(FS::remove_files("s/*.v"));
    EXPECT_TRUE(FS::remove_files("s/none*"));
    EXPECT_TRUE(FS::remove_files("s/sub/.."));
    EXPECT_FALSE(FS::remove_files(std::string(1024, '*').c_str()));
    EXPECT_EQ(tree_of("s"), (NAMES{"B.V", "c.txt", "sub"}));
    EXPECT_FALSE(FS::remove_files("s*"));
}

TEST(FioTree, RemovalMatchesWholeNames) {
    const struct {
        const char *name, *pattern;
        bool removed;
    } cases[] = {{"a.log.bak", "a.log", false}, {"x", "x*", true},       {"xa", "*a*", true},
                 {"a.txt.txt", "*.txt", true},  {"axxbc", "a*b", false}, {"A.LOG", "*.log", false},
                 {"abcabd", "*ab?", true},      {"a", "a?", false},      {"plain", "*.*", false}};
    for (const auto& c : cases) {
        const std::string path = std::string("d/sub/") + c.name;
        write_file(path, "");
        EXPECT_TRUE(FS::remove_recursively("d", c.pattern));
        EXPECT_EQ(file_exists(path), !c.removed) << c.name << " against " << c.pattern;
    }
    EXPECT_TRUE(FS::remove_recursively("d", "*"));
    EXPECT_EQ(tree_of("d"), NAMES{"sub"});
}

TEST(FioTree, RemovalSparesTheYoungAndTheReadOnly) {
    shell("mkdir d; touch -d @999 d/old d/locked d/zzz; touch -d @1000 d/young; chmod 444 d/locked");
    for (const char* refused : {".", "..", "missing", "", "d*"}) {
        EXPECT_FALSE(FS::remove_recursively(refused)) << refused;
    }
    const int64_t limit = 1000;
    EXPECT_FALSE(FS::remove_recursively("d", nullptr, &limit));
    EXPECT_EQ(tree_of("d"), (NAMES{"locked", "young"}));
}

// Whether the process has the directory open.
bool holds_open(const CHILD_PROCESS& process, const std::filesystem::path& directory) {
    std::error_code error;
    for (std::filesystem::directory_iterator descriptor("/proc/" + std::to_string(process.id()) + "/fd", error), end;
         !error && descriptor != end; descriptor.increment(error)) {
        if (std::filesystem::read_symlink(descriptor->path(), error) == directory) {
            return true;
        }
    }
    return false;
}

// Waits for the removers, each of which must succeed, and gives what each of them returned.
std::vector<std::string> results_of(const std::vector<std::unique_ptr<CHILD_PROCESS>>& removers) {
    std::vector<std::string> results;
    for (const auto& remover : removers) {
        const CHILD_RESULT result = remover->wait();
        EXPECT_EQ(result.exit_code, 0) << result.err;
        results.push_back(result.out);
    }
    return results;
}

// Runs four removers of the tree so that they overlap for certain: each is let go in turn and stopped as soon as it
// holds the tree open, which it does once it has found it; then all go on together, each among entries that the
// others remove. Gives what each returned, or nothing when one got through the whole tree before it could be stopped,
// so that a later one did not find it (the caller tries again).
std::optional<std::vector<std::string>> remove_overlapping(const std::function<bool()>& remove, const char* tree) {
    const std::filesystem::path root = std::filesystem::current_path() / tree;
    std::vector<std::array<int, 2>> starts(4);
    for (auto& start : starts) {
        EXPECT_EQ(pipe(start.data()), 0);
    }
    std::vector<std::unique_ptr<CHILD_PROCESS>> removers;
    for (const auto& own : starts) {
        removers.push_back(std::make_unique<CHILD_PROCESS>([&] {
            char byte;
            if (read(own[0], &byte, 1) != 1) {
                std::printf("not started");
                return;
            }
            std::printf("%s", remove() ? "removed" : "failed");
        }));
    }
    bool overlapped = true;
    for (size_t i = 0; i < removers.size(); ++i) {
        EXPECT_EQ(write(starts[i][1], "g", 1), 1);
        EXPECT_TRUE(wait_until([&] { return holds_open(*removers[i], root) || !removers[i]->is_running(); }));
        if (removers[i]->is_running()) {
            removers[i]->send_signal(SIGSTOP);
        }
        overlapped = overlapped && removers[i]->is_running();
    }
    for (const auto& remover : removers) {
        remover->send_signal(SIGCONT);
    }
    const std::vector<std::string> results = results_of(removers);
    for (const auto& start : starts) {
        close(start[0]);
        close(start[1]);
    }
    return overlapped ? std::optional(results) : std::nullopt;
}

// Starts the removers together and gives what each of them returned.
std::vector<std::string> remove_together(const std::function<bool()>& remove) {
    int start[2];
    EXPECT_EQ(pipe(start), 0);
    std::vector<std::unique_ptr<CHILD_PROCESS>> removers;
    for (int i = 0; i < 4; ++i) {
        removers.push_back(std::make_unique<CHILD_PROCESS>([&] {
            close(start[1]);
            char byte;
            while (read(start[0], &byte, 1) > 0) {
            }
            std::printf("%s", remove() ? "removed" : "failed");
        }));
    }
    close(start[0]);
    close(start[1]);
    return results_of(removers);
}

TEST(FioTree, ProcessesRemovingOneTreeTogetherAllSucceed) {
    const std::string make_tree =
        "import os\n"
        "for d in range(100):\n"
        "    os.makedirs(f't/{d}/sub')\n"
        "    for f in range(40):\n"
        "        open(f't/{d}/{f}.x', 'w').close(); open(f't/{d}/sub/{f}.x', 'w').close()\n";
    const std::vector<std::string> all_removed(4, "removed");
    for (int round = 0, overlapping = 0; overlapping < 3; ++round) {
        ASSERT_LT(round, 20) << "the removers never overlapped";
        output_of({"python3", "-c", make_tree});
        const auto results = remove_overlapping([] { return FS::remove_recursively("t"); }, "t");
        EXPECT_FALSE(file_exists("t"));
        if (results) {
            EXPECT_EQ(*results, all_removed) << "round " << round;
            ++overlapping;
        }
    }
    EXPECT_FALSE(FS::remove_recursively("t")) << "a tree that is not there at the start is not removed";

    // With a pattern the directories stay, so every remover surely finds the tree.
    output_of({"python3", "-c", make_tree + "open('t/0/keep', 'w').close()\n"});
    EXPECT_EQ(remove_together([] { return FS::remove_recursively("t", "*.x"); }), all_removed);
    EXPECT_EQ(tree_of("t").size(), 100 * 2 + 1);

    output_of({"python3", "-c", "for f in range(4000): open(f't/0/{f}.y', 'w').close()"});
    EXPECT_EQ(remove_together([] { return FS::remove_files("t/0/*.y"); }), all_removed);
    EXPECT_EQ(tree_of("t/0"), (NAMES{"keep", "sub"}));
}

TEST(FioTree, RemovesOldTemporaryFiles) {
    shell("mkdir -p p/d/sub; cd p/d; touch .brenvox.1.tmp; touch -d '2 hours ago' sub/.brenvox.2.tmp other.tmp");
    shell("touch -d @1000 p");
    EXPECT_TRUE(FS::remove_temp_files("p/d", 3600));
    EXPECT_EQ(tree_of("p/d"), (NAMES{".brenvox.1.tmp", "other.tmp", "sub"}));
    EXPECT_EQ(status_of("p").st_mtime, 1000) << "the probe was made in the parent";
    EXPECT_FALSE(FS::remove_temp_files("missing", 0));
}

// A chain of directories "d/d/d/...", `depth` of them under `root`, made relative to open directories as no path
// text could name the deepest. The deepest gets a file `leaf` unless it is empty. Returns whether all went well.
bool make_deep_tree(const std::string& root, int depth, const char* leaf = "") {
    int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool made = mkdir(root.c_str(), 0755) == 0;
    for (int level = 0; made && level < depth; ++level) {
        const int next = openat(directory, level == 0 ? root.c_str() : "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(directory);
        directory = next;
        made = directory >= 0 && mkdirat(directory, "d", 0755) == 0;
    }
    if (made && *leaf != '\0') {
        const int next = openat(directory, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int file = next >= 0 ? openat(next, leaf, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
        const timespec old[2] = {{1000, 0}, {1000, 0}};
        made = file >= 0 && futimens(file, old) == 0;
        close(file);
        close(next);
    }
    close(directory);
    return made;
}

// Deeper than any stack could recurse, and with fewer descriptors than levels, also for the temporary files.
TEST(FioTree, RemovesTreesOfAnyDepth) {
    for (const int depth : {20000, 100000}) {
        // The file system's own work on such a chain takes long on a busy machine: `rm -rf` alone needs 13 s.
        const CHILD_RESULT result = run_forked(
            [depth] {
                const rlimit few = {64, 64};
                setrlimit(RLIMIT_NOFILE, &few);
                ASSERT_TRUE(make_deep_tree("t", depth, ".brenvox.1.tmp"));
                EXPECT_TRUE(FS::remove_temp_files("t", 3600));
                EXPECT_TRUE(FS::remove_recursively("t"));
                EXPECT_FALSE(std::filesystem::exists("t"));
                std::fflush(stdout);
                _exit(testing::Test::HasFailure() ? 1 : 0);
            },
            {.time_limit = std::chrono::seconds(600)});
        EXPECT_EQ(result.exit_code, 0) << depth << result.out << result.err;
    }
    ASSERT_TRUE(make_deep_tree("kept", 3000, ".brenvox.1.tmp"));
    EXPECT_TRUE(FS::remove_temp_files("kept", 3600));
    EXPECT_EQ(shell("find kept -type f | wc -l; find kept -type d | wc -l"), "0\n3001\n");
    EXPECT_TRUE(FS::remove_recursively("kept"));
    EXPECT_FALSE(std::filesystem::exists("kept"));
}

// Each entry once, however deep, under a low limit on descriptors too.
TEST(FioTree, TheRecursiveIteratorWalksEveryLevel) {
    expect_in_fork([] {
        const rlimit few = {64, 64};
        setrlimit(RLIMIT_NOFILE, &few);
        ASSERT_TRUE(make_deep_tree("t", 3000, "leaf"));
        size_t directories = 0;
        size_t files = 0;
        size_t longest = 0;
        for (FIO_RECURSIVE_DIRECTORY_ITERATOR entry("t"), end; entry != end; ++entry) {
            ++(entry->is_directory() ? directories : files);
            longest = std::max(longest, std::string(entry->get_filename()).size());
        }
        EXPECT_EQ(directories, 3000U);
        EXPECT_EQ(files, 1U);
        EXPECT_EQ(longest, std::string("t").size() + 3000 * 2 + std::string("/leaf").size());
        EXPECT_TRUE(FS::remove_recursively("t"));
    });
}

// With the current directory deeper than a path text can reach, names relative to it still work.
TEST(FioTree, RelativeNamesWorkBelowTheLimitOfPathTexts) {
    expect_in_fork([] {
        ASSERT_TRUE(make_deep_tree("t", 3000));
        for (int level = 0; level <= 3000; ++level) {
            ASSERT_EQ(chdir(level == 0 ? "t" : "d"), 0);
        }
        // The kernel alone takes these names; the test's own helpers would make them absolute.
        std::ofstream("here.txt") << "here";
        EXPECT_TRUE(FS::exists("here.txt"));
        EXPECT_TRUE(FS::exists("../d/here.txt"));
        EXPECT_FALSE(FS::exists("../here.txt"));
        EXPECT_TRUE(FS::copy("here.txt", "copy.txt", false, false));
        std::string copied;
        std::getline(std::ifstream("copy.txt"), copied);
        EXPECT_EQ(copied, "here");
        EXPECT_TRUE(FS::touch("new.txt"));
        EXPECT_EQ(access("new.txt", F_OK), 0);
        EXPECT_TRUE(FS::remove("copy.txt"));
        EXPECT_NE(access("copy.txt", F_OK), 0);
    });
    EXPECT_TRUE(FS::remove_recursively("t"));
}

TEST(FioTree, RemovesEmptySubdirectories) {
    shell("mkdir -p d/a/b/c d/full outside/empty; touch d/full/f; ln -s ../outside d/link");
    EXPECT_FALSE(FS::remove_empty_subdirectories("d", true));
    EXPECT_EQ(tree_of("."), (NAMES{"d", "d/full", "d/full/f", "d/link", "outside", "outside/empty"}));
    EXPECT_FALSE(FS::remove_empty_subdirectories("outside", false));
    EXPECT_TRUE(file_exists("outside"));
    EXPECT_FALSE(FS::remove_empty_subdirectories("outside", true));
    EXPECT_FALSE(file_exists("outside"));
}

TEST(FioTree, ANameThatReadsLikeALinkDoesNotLeadOutside) {
    shell("mkdir -p 'd/a\uF05Cb' outside/empty; ln -s ../outside 'd/a\\b'");
    EXPECT_FALSE(FS::remove_empty_subdirectories("d", false));
    EXPECT_TRUE(file_exists("outside/empty"));
}

TEST(FioTree, ReportsTheFirstDirectoryError) {
    shell("mkdir -p d/a d/b d/c; chmod 555 d/a d/b; touch file");
    const auto not_a_directory = FS::remove_empty_subdirectories("file", false);
    EXPECT_NE(dynamic_cast<const FIO::ERRC::NOT_A_DIRECTORY_ERRC*>(not_a_directory.get()), nullptr);
    EXPECT_EQ(not_a_directory.message().to_string(), "The given path \"file\" is not a valid directory.");
    EXPECT_EQ(FS::remove_empty_subdirectories("d", true).message().to_string(), "Failed to remove directory \"d/a\".");
    EXPECT_EQ(tree_of("d"), (NAMES{"a", "b"}));
}

TEST(FioTree, AnUnreadableDirectoryIsNotTakenForAnEmptyOne) {
    shell("mkdir -m 300 d");
    expect_in_fork([] {
        // Without its capabilities even root is bound by the mode.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        ASSERT_EQ(syscall(SYS_capset, &header, none), 0);
        EXPECT_FALSE(FS::is_directory_empty("d"));
        EXPECT_FALSE(FS::copy_dir("d", "t", false, false));
        EXPECT_EQ(FS::remove_empty_subdirectories("d", true).message().to_string(),
                  "Failed to open \"d\" as a directory.");
    });
    shell("chmod 700 d");
    EXPECT_EQ(tree_of("."), NAMES{"d"});
}

}  // namespace
}  // namespace fio_testing
