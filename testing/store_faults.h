// Three trials for a store that replaces or appends to a file: every single step of one save made to fail, writers
// killed at random moments, and the file reached by every kind of name and owned by others. All judge the store by
// what a reader finds afterwards, never by how the store works.
// Only tests that link nuk_osi may include this. Failures are reported to GoogleTest; the figures are returned.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "trelk/nuk/osi/osi_fault_injection.h"

namespace brenvox_testing {

// What the trials found. A case survived when a reader finds either the old or the new contents, as the store said,
// and nothing beside them; it lost data when it finds anything else or the store called a save done that is not.
struct STORE_FIGURES {
    int cases = 0;
    int survived = 0;
    int lost = 0;
    int crashed = 0;   // the saving process ended otherwise than by returning, or the reader failed
    int hung = 0;      // the save or the next reader did not end within the limit
    int reported = 0;  // injected faults only: saves that reported the failure
    int left = 0;      // work files or other entries left beside the store's files

    STORE_FIGURES& operator+=(const STORE_FIGURES& other) {
        cases += other.cases;
        survived += other.survived;
        lost += other.lost;
        crashed += other.crashed;
        hung += other.hung;
        reported += other.reported;
        left += other.left;
        return *this;
    }

    // One line for the test's log and the reliability page.
    std::string summary(const std::string& store) const {
        return store + ": " + std::to_string(cases) + " cases, " + std::to_string(survived) + " survived, " +
               std::to_string(lost) + " lost data, " + std::to_string(crashed) + " crashed, " + std::to_string(hung) +
               " hung, " + std::to_string(reported) + " reported, " + std::to_string(left) + " left files";
    }
};

struct SAVE_UNDER_TEST {
    std::function<void()> put_old;      // lays down the old state; runs in the test's own process
    std::function<bool()> save;         // one save of the new state; true when the store reports success
    std::function<std::string()> read;  // what the store holds, as its own reader or a plain read sees it
    std::string directory = ".";        // where a work file would be left
    bool reports = true;                // false for a store that tells nobody whether a save worked
    std::string created = "";           // the entry that a save makes, when the old state has none
};

namespace store_faults_detail {

constexpr int SAVE_FAILED = 1;
constexpr int LOST_AFTER_SAVE = 3;

// Takes away what a case left, so that the next one starts from the same directory.
inline void remove_new_entries(const std::string& directory, const std::vector<std::string>& old_entries) {
    for (const std::string& entry : list_directory(directory)) {
        if (std::find(old_entries.begin(), old_entries.end(), entry) == old_entries.end()) {
            std::filesystem::remove_all(std::filesystem::path(directory) / entry);
        }
    }
}

inline bool ended_clean(const CHILD_RESULT& result) {
    return !result.timed_out && (result.exit_code == 0 || result.exit_code == SAVE_FAILED);
}

}  // namespace store_faults_detail

// Walks a fault over every covered call (see osi_fault_injection.h) of one save: the nth call fails with the error,
// in a fork of this process, for every n that the save makes. A save that reports failure must leave the old state; one
// that reports success (a call after the new file took its name, or one whose failure changes nothing) the new one.
inline STORE_FIGURES walk_faults(const SAVE_UNDER_TEST& store, int error = EIO,
                                 std::chrono::seconds time_limit = std::chrono::seconds(30)) {
    using namespace store_faults_detail;
    STORE_FIGURES figures;
    store.put_old();
    const std::string old_state = store.read();
    const std::vector<std::string> old_entries = list_directory(store.directory);
    osi_fault_plan(OSI_FAULT_ALL, 0, 0);
    const bool saved = store.save();
    osi_fault_clear();
    const uint64_t calls = osi_fault_count();
    EXPECT_TRUE(saved || !store.reports) << "the save fails without a fault";
    const std::string new_state = store.read();
    EXPECT_NE(new_state, old_state) << "the save changes nothing that a reader sees";
    std::vector<std::string> new_entries = old_entries;
    if (!store.created.empty()) {
        new_entries.push_back(store.created);
        std::sort(new_entries.begin(), new_entries.end());
    }
    EXPECT_EQ(list_directory(store.directory), new_entries) << "a save without a fault leaves another entry";
    EXPECT_GT(calls, 0U) << "the save makes no call that a fault can reach";

    for (uint64_t nth = 1; nth <= calls; ++nth) {
        store.put_old();
        const CHILD_RESULT result = run_forked(
            [&] {
                osi_fault_plan(OSI_FAULT_ALL, nth, error);
                const bool done = store.save();
                osi_fault_clear();
                std::printf("%s", osi_fault_call_name(osi_fault_fired()));
                std::fflush(nullptr);
                _exit(done ? 0 : SAVE_FAILED);
            },
            {.time_limit = time_limit});
        ++figures.cases;
        const std::string where =
            "the fault at call " + std::to_string(nth) + " of " + std::to_string(calls) + " (" + result.out + ")";
        if (result.timed_out || !ended_clean(result)) {
            ++(result.timed_out ? figures.hung : figures.crashed);
            ADD_FAILURE() << where << ": the saving process " << (result.timed_out ? "did not end" : "ended with ")
                          << (result.timed_out ? "" : std::to_string(result.exit_code)) << ": " << result.err;
            remove_new_entries(store.directory, old_entries);
            continue;
        }
        if (result.out == osi_fault_call_name(0)) {
            // The save took another way than the counted one, and this case tried nothing.
            ++figures.crashed;
            ADD_FAILURE() << where << ": the save never made that call";
            remove_new_entries(store.directory, old_entries);
            continue;
        }
        const bool done = result.exit_code == 0 && store.reports;
        figures.reported += store.reports && !done ? 1 : 0;
        const std::string state = store.read();
        // A store that says a save failed must have left the old state; one that says nothing may have either.
        const bool kept = done            ? state == new_state
                          : store.reports ? state == old_state
                                          : (state == old_state || state == new_state);
        if (!kept) {
            ++figures.lost;
            ADD_FAILURE() << where << ": the save "
                          << (done            ? "reported success"
                              : store.reports ? "reported failure"
                                              : "ended")
                          << ", and a reader finds "
                          << (state == old_state   ? "the old state"
                              : state == new_state ? "the new state"
                                                   : "neither the old nor the new state: " + state);
        }
        const bool tidy = list_directory(store.directory) == (state == new_state ? new_entries : old_entries);
        if (!tidy) {
            ++figures.left;
            ADD_FAILURE() << where << ": entries are left beside the store's own";
        }
        figures.survived += kept && tidy ? 1 : 0;
        remove_new_entries(store.directory, old_entries);
    }
    return figures;
}

// The same walk with each of the errors in turn; the figures are added up.
inline STORE_FIGURES walk_faults(const SAVE_UNDER_TEST& store, std::initializer_list<int> errors,
                                 std::chrono::seconds time_limit = std::chrono::seconds(30)) {
    STORE_FIGURES figures;
    for (const int error : errors) {
        SCOPED_TRACE("failing with " + std::to_string(error));
        figures += walk_faults(store, error, time_limit);
    }
    return figures;
}

struct KILL_UNDER_TEST {
    std::function<void()> put_old;      // lays down the old state
    std::function<void(bool)> save;     // saves the new state (true) or the old one (false)
    std::function<std::string()> read;  // a reader of the store; it runs in a fork of its own
    std::string directory = ".";        // where a work file would be left
    std::function<bool(const std::string&)> is_work_file = [](const std::string&) { return true; };
    // For a store whose saves exclude each other: the reader then saves the old state itself, which must succeed
    // within the reader's limit, whatever the killed writer held, and leave the old state.
    std::function<bool()> save_after_reading{};
};

// Starts a writer that saves the new and the old state by turns, kills it with SIGKILL at a random moment within the
// first few saves, and then reads the store in another process, which must neither fail nor wait (and save after it,
// where the store asks for that). Entries left beside the store's own are counted, not judged: a killed writer cannot
// take its work file with it.
inline STORE_FIGURES kill_saves(const KILL_UNDER_TEST& store, int cases = 100,
                                std::chrono::seconds reader_limit = std::chrono::seconds(10)) {
    STORE_FIGURES figures;
    store.put_old();
    const std::string old_state = store.read();
    const std::vector<std::string> old_entries = list_directory(store.directory);
    const auto start = std::chrono::steady_clock::now();
    store.save(true);
    const auto save_time = std::chrono::steady_clock::now() - start;
    const std::string new_state = store.read();
    EXPECT_NE(new_state, old_state);

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    // Up to about three saves, the first of which may still be in the fork's start.
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(save_time * 3) + std::chrono::microseconds(500);
    std::uniform_int_distribution<int64_t> moment(0, window.count());
    SCOPED_TRACE("random seed " + std::to_string(seed) + ", window " + std::to_string(window.count()) + " us");

    int found_new = 0;
    for (int round = 0; round < cases; ++round) {
        store_faults_detail::remove_new_entries(store.directory, old_entries);
        store.put_old();
        {
            CHILD_PROCESS writer([&] {
                for (bool next = true;; next = !next) {
                    store.save(next);
                }
            });
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            writer.send_signal(SIGKILL);
            const CHILD_RESULT ended = writer.wait();
            if (ended.exit_code != 128 + SIGKILL) {
                ++figures.crashed;
                ADD_FAILURE() << "the writer ended with " << ended.exit_code << " before it was killed: " << ended.err;
            }
        }
        ++figures.cases;
        const CHILD_RESULT reader = run_forked(
            [&] {
                const std::string state = store.read();
                std::fwrite(state.data(), 1, state.size(), stdout);
                std::fflush(stdout);
                if (store.save_after_reading) {
                    if (!store.save_after_reading()) {
                        std::fputs("its own save failed", stderr);
                        _exit(store_faults_detail::SAVE_FAILED);
                    }
                    if (store.read() != old_state) {
                        std::fputs("after its own save of the old state it reads another", stderr);
                        _exit(store_faults_detail::LOST_AFTER_SAVE);
                    }
                }
            },
            {.time_limit = reader_limit});
        if (reader.timed_out) {
            ++figures.hung;
            ADD_FAILURE() << "round " << round << ": the next reader waited";
            continue;
        }
        if (reader.exit_code != 0 && reader.exit_code != store_faults_detail::LOST_AFTER_SAVE) {
            ++figures.crashed;
            ADD_FAILURE() << "round " << round << ": the next reader failed with " << reader.exit_code << ": "
                          << reader.err;
            continue;
        }
        if ((reader.out != old_state && reader.out != new_state) || reader.exit_code != 0) {
            ++figures.lost;
            ADD_FAILURE() << "round " << round << ": "
                          << (reader.exit_code == 0 ? "a reader finds neither the old nor the new state"
                                                    : "the next reader, " + reader.err);
            continue;
        }
        ++figures.survived;
        found_new += reader.out == new_state ? 1 : 0;
        for (const std::string& entry : list_directory(store.directory)) {
            if (std::find(old_entries.begin(), old_entries.end(), entry) == old_entries.end() &&
                store.is_work_file(entry)) {
                ++figures.left;
            }
        }
        store_faults_detail::remove_new_entries(store.directory, old_entries);
    }
    // Otherwise every kill came before the first save ended, or after none began, and the trial showed nothing.
    EXPECT_GT(found_new, 0) << "no reader found the new state";
    EXPECT_LT(found_new, figures.survived) << "no reader found the old state";
    return figures;
}

// Runs a trial with work files that have no name, and again as on a file system that cannot hold such files, where
// the stores fall back to named ones. The trial gets a suffix for its figures' label.
inline void for_both_kinds_of_work_file(const std::function<void(const std::string&)>& trial) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named work files" : "work files without a name");
        osi_fault_refuse_anonymous_files(named);
        trial(named ? ", named work file" : "");
    }
    osi_fault_refuse_anonymous_files(false);
}

// The ways in which a store's file may be named and owned.
enum class FILE_NAMING {
    SYMBOLIC_LINK,     // saved through a link to the file
    LINKED_DIRECTORY,  // saved through a link to the file's directory
    HARD_LINK,         // saved through a second name of the same file
    TWO_SPELLINGS,     // two processes save at once, one through a relative name and one through an absolute one
    TWO_NAMES,         // two processes save at once, one through a link and one through the file's own name
    CLOSED_DIRECTORY,  // another user's writable file in a directory that the writer may not change
    STICKY_DIRECTORY,  // another user's writable file in a sticky directory open to all
    PIPE,              // the name is a pipe, which a reader drains
    STANDARD_OUTPUT,   // the name is /dev/stdout, and standard output goes to a file
};

inline const char* file_naming_name(FILE_NAMING naming) {
    constexpr const char* NAMES[] = {"symbolic link",    "linked directory", "hard link", "two spellings", "two names",
                                     "closed directory", "sticky directory", "pipe",      "/dev/stdout"};
    return NAMES[static_cast<int>(naming)];
}

inline constexpr FILE_NAMING EVERY_FILE_NAMING[] = {
    FILE_NAMING::SYMBOLIC_LINK,    FILE_NAMING::LINKED_DIRECTORY,
    FILE_NAMING::HARD_LINK,        FILE_NAMING::TWO_SPELLINGS,
    FILE_NAMING::TWO_NAMES,        FILE_NAMING::CLOSED_DIRECTORY,
    FILE_NAMING::STICKY_DIRECTORY, FILE_NAMING::PIPE,
    FILE_NAMING::STANDARD_OUTPUT,
};

// For a store whose file has a name of its own, which therefore cannot be standard output.
inline std::vector<FILE_NAMING> every_file_naming_but(FILE_NAMING left_out) {
    std::vector<FILE_NAMING> namings;
    std::ranges::copy_if(EVERY_FILE_NAMING, std::back_inserter(namings),
                         [left_out](FILE_NAMING naming) { return naming != left_out; });
    return namings;
}

struct NAMED_STORE {
    std::string file = "store";  // the file's own name, in a directory that the trial makes
    // One save of a value that the store keeps in its file, through the given name; true when it reports success.
    std::function<bool(const std::string& name, const std::string& value)> save;
    // What the store holds, read through the given name; a missing or unreadable file reads as empty.
    std::function<std::string(const std::string& name)> read;
    bool appends = false;  // every save adds to the file, so every value saved must stay in it
    bool reports = true;   // false for a store that tells nobody whether a save worked
    std::vector<FILE_NAMING> namings{std::begin(EVERY_FILE_NAMING), std::end(EVERY_FILE_NAMING)};
    int saves_at_once = 20;  // of each of the two writers in the rows that have two
    // A store whose refused save leaves the complete work file for the user to rescue: such a file is counted among
    // the left files, and is not a failure.
    bool leaves_refused_work_file = false;
    // For a store of many values: a save keeps the value under a name of its own, the value's first letter, so that
    // of two writers at once the last value of each must stay.
    bool keeps_many_values = false;
    // A store that makes its file private, whatever it was, gives it this mode instead of keeping the old one.
    std::optional<mode_t> private_mode{};
};

namespace store_names_detail {

constexpr uid_t OWNER = 1000;   // the other user whose file it is
constexpr uid_t WRITER = 2000;  // the user who saves where the test's own rights would hide a refusal
constexpr mode_t PRIVATE_MODE = 0640;
constexpr mode_t SHARED_MODE = 0666;
constexpr const char* ROOT = "names";

// Runs the body as the user, in a fork; the exit code is the body's verdict.
inline CHILD_RESULT run_as(std::optional<uid_t> user, const std::function<int()>& body,
                           std::chrono::seconds time_limit = std::chrono::seconds(30)) {
    return run_forked(
        [&] {
            if (user && (setgroups(0, nullptr) != 0 || setresgid(*user, *user, *user) != 0 ||
                         setresuid(*user, *user, *user) != 0)) {
                std::fputs("cannot become the other user", stderr);
                _exit(90);
            }
            const int verdict = body();
            std::fflush(nullptr);
            _exit(verdict);
        },
        {.time_limit = time_limit});
}

inline struct stat status_of(const std::string& name) {
    struct stat status {};
    EXPECT_EQ(lstat(name.c_str(), &status), 0) << name;
    return status;
}

// The exit code of a child that could not be given a /dev of its own; its standard error says why.
constexpr int NO_PRIVATE_DEV = 94;

// Puts a /dev of this process's own in place, which holds only the names of the standard streams. It needs a mount
// name space of its own in which the new /dev cannot show through to the machine's: either the root is a mount point
// that can be made private, or /dev is one (as in a root entered with chroot, whose /dev is bound from the machine's).
// Returns an empty text when it did, else why it could not: no right to mount, or nothing that can be made private.
inline std::string private_dev() {
    const auto refused = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    if (unshare(CLONE_NEWNS) != 0) {
        return refused("cannot make a mount name space of its own");
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        const int root_error = errno;
        if (mount(nullptr, "/dev", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return "cannot make / private (" + std::string(std::strerror(root_error)) + ") nor /dev (" +
                   std::strerror(errno) + "), so a /dev of its own would show through to the machine";
        }
    }
    if (mount("none", "/dev", "tmpfs", 0, "mode=0755") != 0) {
        return refused("cannot mount a /dev of its own");
    }
    for (const auto& [name, target] : {std::pair{"/dev/stdin", "/proc/self/fd/0"},
                                       {"/dev/stdout", "/proc/self/fd/1"},
                                       {"/dev/stderr", "/proc/self/fd/2"},
                                       {"/dev/fd", "/proc/self/fd"}}) {
        if (symlink(target, name) != 0) {
            return refused("cannot link the standard streams into the new /dev");
        }
    }
    return {};
}

inline std::string octal(unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, "%o", number);
    return text;
}

inline bool holds(const std::string& text, const std::string& value) {
    return text.find(value) != std::string::npos;
}

}  // namespace store_names_detail

// Saves through each naming of the store's file in turn, as the test's user or as another. What must hold: a save
// that reports success is what a reader finds, and one that reports failure changed nothing; nothing saved before is
// lost from a store that appends; a link stays a link; the file keeps its mode and owner; no work file is left; no
// save waits for ever. The test must run as the superuser, who can make files of other users.
inline STORE_FIGURES try_names_and_owners(const NAMED_STORE& store) {
    using namespace store_names_detail;
    namespace fs = std::filesystem;
    STORE_FIGURES figures;
    std::string skipped;  // the rows that this machine cannot try, and why
    EXPECT_EQ(geteuid(), 0U) << "the trial of names and owners needs the superuser";
    for (const char* above : {".", ".."}) {
        fs::permissions(above, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    }
    const std::string real = std::string(ROOT) + "/real";
    const std::string other = std::string(ROOT) + "/other";  // for the second names, which end in the file's own
    const std::string file = real + "/" + store.file;
    const std::string absolute = fs::absolute(file).string();

    for (const FILE_NAMING naming : store.namings) {
        SCOPED_TRACE(file_naming_name(naming));
        ++figures.cases;
        fs::remove_all(ROOT);
        fs::create_directories(real);
        fs::create_directories(other);
        fs::permissions(ROOT, fs::perms(0755));
        fs::permissions(real, fs::perms(0755));
        std::optional<uid_t> writer;
        bool lost = false;
        const auto judge = [&](bool condition, const std::string& what) {
            if (!condition) {
                lost = true;
                ADD_FAILURE() << what;
            }
        };

        if (naming == FILE_NAMING::PIPE) {
            if (mkfifo(file.c_str(), 0644) != 0) {
                ADD_FAILURE() << "cannot make a pipe";
                return figures;
            }
            // The reader is there before the save: a store does not wait for one that may never come.
            const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const CHILD_RESULT saved = run_as(
                std::nullopt, [&] { return store.save(file, "new-value") ? 0 : 1; }, std::chrono::seconds(10));
            std::string drained;
            char buffer[4096];
            for (ssize_t count; (count = read(reader, buffer, sizeof buffer)) > 0;) {
                drained.append(buffer, static_cast<size_t>(count));
            }
            close(reader);
            if (saved.timed_out) {
                ++figures.hung;
                ADD_FAILURE() << "a save into a pipe did not end";
                continue;
            }
            judge(S_ISFIFO(status_of(file).st_mode), "the pipe is no longer a pipe");
            if (saved.exit_code == 0) {
                judge(holds(drained, "new-value"), "the save reported success, and the pipe's reader got: " + drained);
            }
            figures.reported += saved.exit_code == 0 ? 0 : 1;
            figures.lost += lost ? 1 : 0;
            figures.survived += lost ? 0 : 1;
            continue;
        }
        if (naming == FILE_NAMING::STANDARD_OUTPUT) {
            // A store that mistook /dev/stdout for a file to replace would replace the machine's own; this one is
            // the writer's alone.
            const CHILD_RESULT saved = run_as(std::nullopt, [&] {
                if (const std::string refusal = private_dev(); !refusal.empty()) {
                    std::fputs(refusal.c_str(), stderr);
                    return NO_PRIVATE_DEV;
                }
                std::printf("before\n");
                const bool done = store.save("/dev/stdout", "new-value");
                std::printf("after\n");
                struct stat link {};
                if (lstat("/dev/stdout", &link) != 0 || !S_ISLNK(link.st_mode)) {
                    std::fputs("/dev/stdout is no longer a link", stderr);
                    return 92;
                }
                return done ? 0 : 1;
            });
            if (saved.exit_code == NO_PRIVATE_DEV) {
                // This machine offers no /dev that the writer could have alone; the other rows still run.
                --figures.cases;
                skipped += std::string(skipped.empty() ? "" : "; ") + file_naming_name(naming) + ": " + saved.err;
                continue;
            }
            judge(saved.out.starts_with("before\n") && saved.out.ends_with("after\n"),
                  "the program's own lines are lost around the save: " + saved.out);
            judge(saved.exit_code != 0 || holds(saved.out, "new-value"),
                  "the save reported success, and standard output holds: " + saved.out);
            judge(saved.exit_code == 0 || saved.exit_code == 1,
                  "the save ended with " + std::to_string(saved.exit_code) + ": " + saved.err);
            figures.reported += saved.exit_code == 1 ? 1 : 0;
            figures.lost += lost ? 1 : 0;
            figures.survived += lost ? 0 : 1;
            continue;
        }

        // The old state, as the store itself lays it down, in a file of another user.
        if (!store.save(file, "old-value")) {
            ADD_FAILURE() << "the store cannot save at all";
            return figures;
        }
        uid_t owner = OWNER;
        mode_t mode = PRIVATE_MODE;
        if (naming == FILE_NAMING::CLOSED_DIRECTORY || naming == FILE_NAMING::STICKY_DIRECTORY) {
            writer = WRITER;
            mode = SHARED_MODE;
            owner = naming == FILE_NAMING::CLOSED_DIRECTORY ? 0 : OWNER;
            fs::permissions(real, fs::perms(naming == FILE_NAMING::CLOSED_DIRECTORY ? 0555 : 01777));
        }
        if (chown(file.c_str(), owner, owner) != 0 || chmod(file.c_str(), mode) != 0) {
            ADD_FAILURE() << "cannot give the file to another user";
            return figures;
        }
        std::string name = file;
        if (naming == FILE_NAMING::SYMBOLIC_LINK || naming == FILE_NAMING::TWO_NAMES) {
            fs::create_symlink("../real/" + store.file, other + "/" + store.file);
            name = other + "/" + store.file;
        } else if (naming == FILE_NAMING::LINKED_DIRECTORY) {
            fs::create_directory_symlink("real", std::string(ROOT) + "/linked");
            name = std::string(ROOT) + "/linked/" + store.file;
        } else if (naming == FILE_NAMING::HARD_LINK) {
            fs::create_hard_link(file, other + "/" + store.file);
            name = other + "/" + store.file;
        }
        const std::string before = store.read(file);
        const std::vector<std::string> entries = list_directory(real);
        const std::vector<std::string> other_entries = list_directory(other);

        bool reported_failure = false;
        std::string last_values[2] = {"new-value", ""};
        if (naming == FILE_NAMING::TWO_SPELLINGS || naming == FILE_NAMING::TWO_NAMES) {
            const std::string names[2] = {naming == FILE_NAMING::TWO_NAMES ? name : file, absolute};
            std::vector<std::unique_ptr<CHILD_PROCESS>> writers;
            for (int which = 0; which < 2; ++which) {
                writers.push_back(std::make_unique<CHILD_PROCESS>([&, which] {
                    for (int round = 0; round < store.saves_at_once; ++round) {
                        if (!store.save(names[which],
                                        std::string(1, 'a' + which) + "-value-" + std::to_string(round) + "_")) {
                            _exit(1);
                        }
                    }
                }));
            }
            for (auto& each : writers) {
                const CHILD_RESULT ended = each->wait();
                if (ended.timed_out) {
                    ++figures.hung;
                }
                reported_failure = reported_failure || ended.exit_code != 0;
                judge(ended.exit_code == 0, "a writer of two at once failed or waited: " + ended.err);
            }
            const std::string after = store.read(file);
            for (int which = 0; which < 2; ++which) {
                last_values[which] =
                    std::string(1, 'a' + which) + "-value-" + std::to_string(store.saves_at_once - 1) + "_";
            }
            if (store.appends) {
                for (int which = 0; which < 2; ++which) {
                    for (int round = 0; round < store.saves_at_once; ++round) {
                        const std::string value = std::string(1, 'a' + which) + "-value-" + std::to_string(round) + "_";
                        judge(holds(after, value), "of two writers at once, " + value + " is lost");
                    }
                }
            } else if (store.keeps_many_values) {
                judge(holds(after, last_values[0]) && holds(after, last_values[1]),
                      "after two writers at once, the file lacks the last save of one: " + after);
            } else {
                judge(holds(after, last_values[0]) || holds(after, last_values[1]),
                      "after two writers at once, the file holds neither's last save: " + after);
            }
        } else {
            const CHILD_RESULT saved = run_as(writer, [&] { return store.save(name, "new-value") ? 0 : 1; });
            if (saved.timed_out) {
                ++figures.hung;
            }
            judge(saved.exit_code == 0 || saved.exit_code == 1,
                  "the save ended with " + std::to_string(saved.exit_code) + ": " + saved.err);
            reported_failure = saved.exit_code != 0;
            // A store that appends in place needs nothing of the directory, so a file that the writer may write
            // must take the save, as a plain append of the shell would.
            if (store.appends && writer) {
                judge(!reported_failure, "a writable file in a closed or sticky directory refused the save");
            }
            // A second name of the file may part from it when the file is replaced; then the old file stays whole.
            const std::string after = store.read(name);
            if (naming == FILE_NAMING::HARD_LINK && !store.appends) {
                const std::string first = store.read(file);
                judge(first == before || first == after, "the file's first name holds neither state: " + first);
            }
            if (!reported_failure) {
                judge(holds(after, "new-value") || !store.reports,
                      "the save reported success, and the file holds: " + after);
            } else {
                ++figures.reported;
                judge(after == before, "the save reported failure, and the file changed: " + after);
            }
            if (store.appends) {
                judge(holds(after, "old-value"), "what was saved before is lost: " + after);
            }
            if (naming == FILE_NAMING::HARD_LINK && store.appends) {
                judge(status_of(name).st_ino == status_of(file).st_ino, "the two names are no longer one file");
            }
        }
        if (naming == FILE_NAMING::SYMBOLIC_LINK || naming == FILE_NAMING::TWO_NAMES) {
            judge(S_ISLNK(status_of(name).st_mode), "the link is no longer a link");
        } else if (naming == FILE_NAMING::LINKED_DIRECTORY) {
            judge(S_ISLNK(status_of(std::string(ROOT) + "/linked").st_mode), "the directory's link is gone");
        }
        struct stat now {};
        judge(stat(name.c_str(), &now) == 0, "the name saved through leads nowhere");
        judge(S_ISREG(now.st_mode), "the file is no longer a regular file");
        judge((now.st_mode & 07777) == (reported_failure ? mode : store.private_mode.value_or(mode)),
              "the mode changed to 0" + octal(now.st_mode & 07777));
        judge(now.st_uid == owner && now.st_gid == owner, "the owner changed to " + std::to_string(now.st_uid));
        const bool tidy = list_directory(real) == entries && list_directory(other) == other_entries;
        const bool excused = !tidy && reported_failure && store.leaves_refused_work_file;
        if (!tidy) {
            ++figures.left;
            if (!excused) {
                ADD_FAILURE() << "entries are left beside the file";
            }
        }
        figures.lost += lost ? 1 : 0;
        figures.survived += !lost && (tidy || excused) ? 1 : 0;
    }
    std::error_code ignored;
    fs::permissions(real, fs::perms(0755), ignored);
    fs::remove_all(ROOT, ignored);
    if (!skipped.empty()) {
        [&] { GTEST_SKIP() << "left out, " << skipped; }();
    }
    return figures;
}

}  // namespace brenvox_testing
