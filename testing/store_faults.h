// Two trials for a store that replaces or appends to a file: every single step of one save made to fail, and writers
// killed at random moments. Both judge the store by what a reader finds afterwards, never by how the store works.
// Only tests that link nuk_osi may include this. Failures are reported to GoogleTest; the figures are returned.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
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

}  // namespace brenvox_testing
