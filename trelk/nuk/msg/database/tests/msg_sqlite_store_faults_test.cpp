// What the message database survives: any single failing step of SQLite's own writing, at the first write of a run,
// which empties the file of an earlier run, and later; writers killed at random.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

using namespace brenvox_testing;

constexpr char DATABASE[] = "d/test.zmsgdb";

// Writes only when the test says so.
struct MANUAL_DISPLAY : MSG_SQLITE_DISPLAY {
    MANUAL_DISPLAY() {
        set_database_file(DATABASE);
        stop_and_flush();
    }
    ~MANUAL_DISPLAY() override { stop_and_flush(); }

    void post_and_flush(const char* text) {
        MSG_I message;
        message.set_msg_text(text);
        post_display(&message, 0);
        flush_message_queue();
    }
};

std::string texts_in_database() {
    const CHILD_RESULT result = run_child({"sqlite3", DATABASE, "SELECT text FROM messages"});
    return result.exit_code == 0 ? result.out : "unreadable: " + result.err;
}

}  // namespace

namespace {

TEST(SqliteStoreFaults, AJournalOfAnEarlierRunGoesWithItsFile) {
    run_forked([] {
        std::filesystem::create_directory("d");
        MANUAL_DISPLAY display;
        for (int count = 0; count < 200; ++count) {
            display.post_and_flush("earlier run");
        }
    });
    // A writer of the earlier run dies inside a transaction that has already changed the file.
    run_forked([] {
        sqlite3* database = nullptr;
        sqlite3_open(DATABASE, &database);
        sqlite3_exec(database, "PRAGMA cache_size = 1; BEGIN; UPDATE messages SET text = 'half written';", nullptr,
                     nullptr, nullptr);
        _exit(0);
    });
    ASSERT_TRUE(file_exists(std::string(DATABASE) + "-journal"));

    run_forked([] { MANUAL_DISPLAY().post_and_flush("this run"); });
    EXPECT_EQ(texts_in_database(), "this run\n");
    EXPECT_EQ(list_directory("d"), std::vector<std::string>{"test.zmsgdb"});
}

}  // namespace

namespace {

// A file system for SQLite that hands every call to the default one, but makes the nth open, write, sync, truncation or
// removal fail as a disk would. Armed once, it is the default for the rest of the process; nth 0 only counts. With
// `removals_done` it counts only removals, and makes the nth one report a failure after it has removed the file, as
// when another process removed it first.
class FAULTY_VFS {
public:
    static void arm(int nth, bool removals_done = false) {
        s_count = 0;
        s_nth = nth;
        s_removals_done = removals_done;
        static const bool registered = [] {
            s_base = sqlite3_vfs_find(nullptr);
            s_vfs = *s_base;
            s_vfs.zName = "faulty";
            s_vfs.szOsFile = static_cast<int>(sizeof(FILE)) + s_base->szOsFile;
            s_vfs.xOpen = open;
            s_vfs.xDelete = remove;
            return sqlite3_vfs_register(&s_vfs, 1) == SQLITE_OK;
        }();
        ASSERT_TRUE(registered);
    }
    static int count() { return s_count; }
    static bool fired() { return s_nth > 0 && s_count >= s_nth; }

private:
    struct FILE {
        sqlite3_file header;
        sqlite3_file* real;
    };

    static bool fails() { return !s_removals_done && ++s_count == s_nth; }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FILE*>(file)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
        auto* shim = reinterpret_cast<FILE*>(file);
        shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
        shim->header.pMethods = nullptr;
        if (fails()) {
            return SQLITE_CANTOPEN;
        }
        const int status = s_base->xOpen(s_base, name, shim->real, flags, out_flags);
        if (shim->real->pMethods != nullptr) {
            shim->header.pMethods = &METHODS;
        }
        return status;
    }
    static int remove(sqlite3_vfs*, const char* name, int sync_directory) {
        if (s_removals_done) {
            const int status = s_base->xDelete(s_base, name, sync_directory);
            return ++s_count == s_nth ? SQLITE_IOERR_DELETE : status;
        }
        return fails() ? SQLITE_IOERR_DELETE : s_base->xDelete(s_base, name, sync_directory);
    }

    static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
    static int read(sqlite3_file* file, void* buffer, int size, sqlite3_int64 offset) {
        return real(file)->pMethods->xRead(real(file), buffer, size, offset);
    }
    static int write(sqlite3_file* file, const void* buffer, int size, sqlite3_int64 offset) {
        return fails() ? SQLITE_IOERR_WRITE : real(file)->pMethods->xWrite(real(file), buffer, size, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        return fails() ? SQLITE_IOERR_TRUNCATE : real(file)->pMethods->xTruncate(real(file), size);
    }
    static int sync(sqlite3_file* file, int flags) {
        return fails() ? SQLITE_IOERR_FSYNC : real(file)->pMethods->xSync(real(file), flags);
    }
    static int size(sqlite3_file* file, sqlite3_int64* size) {
        return real(file)->pMethods->xFileSize(real(file), size);
    }
    static int lock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
    static int unlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
    static int check_lock(sqlite3_file* file, int* out) {
        return real(file)->pMethods->xCheckReservedLock(real(file), out);
    }
    static int control(sqlite3_file* file, int operation, void* argument) {
        return real(file)->pMethods->xFileControl(real(file), operation, argument);
    }
    static int sector_size(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
    static int characteristics(sqlite3_file* file) { return real(file)->pMethods->xDeviceCharacteristics(real(file)); }

    // The first version: no shared memory and no mapping, so that every page goes through write.
    static constexpr sqlite3_io_methods METHODS = {
        1,       close,      read,    write,       truncate,        sync,    size,    lock,
        unlock,  check_lock, control, sector_size, characteristics, nullptr, nullptr, nullptr,
        nullptr, nullptr,    nullptr,
    };
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline std::atomic<int> s_count = 0;
    static inline std::atomic<int> s_nth = 0;
    static inline std::atomic<bool> s_removals_done = false;
};

// Runs `run(nth)` in a fork for every nth call of SQLite's that a clean run makes, after `lay_down` in a fork of its
// own. A run prints the calls counted, whether the fault fired and the texts right after its failing flush, ended by
// "|". A case survives when those texts are one of `whole` and the file holds `at_end`, whole, afterwards; it counts as
// reported when they are `reported`.
struct FAULT_WALK {
    std::function<void()> lay_down;
    std::function<void(int)> run;
    std::vector<std::string> whole;
    std::string reported;
    std::string at_end;
};

STORE_FIGURES walk_sqlite_faults(const FAULT_WALK& walk) {
    run_forked(walk.lay_down);
    const CHILD_RESULT counted = run_forked([&] { walk.run(0); });
    const int calls = std::stoi(counted.out);
    EXPECT_GT(calls, 0) << counted.out;
    STORE_FIGURES figures;
    for (int nth = 1; nth <= calls; ++nth) {
        run_forked(walk.lay_down);
        const CHILD_RESULT result = run_forked([&] { walk.run(nth); }, {.time_limit = std::chrono::seconds(30)});
        ++figures.cases;
        if (result.timed_out || result.exit_code != 0) {
            ++(result.timed_out ? figures.hung : figures.crashed);
            ADD_FAILURE() << "fault " << nth << ": " << result.exit_code << result.err;
            continue;
        }
        const std::string after_flush = result.out.substr(result.out.find(' ', result.out.find(' ') + 1) + 1);
        const std::string texts = after_flush.substr(0, after_flush.find('|'));
        const bool whole = std::ranges::find(walk.whole, texts) != walk.whole.end();
        const CHILD_RESULT check = run_child({"sqlite3", DATABASE, "PRAGMA integrity_check"});
        figures.reported += texts == walk.reported ? 1 : 0;
        if (whole && texts_in_database() == walk.at_end && check.out == "ok\n") {
            ++figures.survived;
        } else {
            ++figures.lost;
            ADD_FAILURE() << "fault " << nth << " of " << calls << ": after the flush " << after_flush
                          << ", at the end " << texts_in_database() << check.out;
        }
    }
    return figures;
}

// Every step of SQLite's own writing in a later flush of the run made to fail: each flush is one transaction, so the
// file holds whole flushes, and what failed is written by the next pass.
TEST(SqliteStoreFaults, AFlushSurvivesAFaultAtEveryStepOfSqlitesOwn) {
    // Right after the failed flush the file holds the first one or both; after the display's last pass, both.
    const STORE_FIGURES figures = walk_sqlite_faults({
        .lay_down = [] { std::filesystem::remove_all("d"); },
        .run =
            [](int nth) {
                std::filesystem::create_directory("d");
                FAULTY_VFS::arm(0);  // before the display opens its file
                MANUAL_DISPLAY display;
                display.post_and_flush("one");
                FAULTY_VFS::arm(nth);
                display.post_and_flush("two");
                const int calls = FAULTY_VFS::count();
                const bool fired = FAULTY_VFS::fired();
                FAULTY_VFS::arm(0);
                std::printf("%d %d %s|", calls, fired ? 1 : 0, texts_in_database().c_str());
                std::fflush(stdout);
            },
        .whole = {"one\n", "one\ntwo\n"},
        .reported = "one\n",
        .at_end = "one\ntwo\n",
    });
    std::printf("%s\n", figures.summary("message database, SQLite's own calls").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// Every step of the first write of a run made to fail, over the file of an earlier run: a reader finds the earlier
// run's messages, this run's, or none yet where the new tables are made and the first rows are not, never both; the
// file stays whole, and the display's end writes what a failed pass kept.
TEST(SqliteStoreFaults, TheFirstWriteOfARunNeverMixesItsMessagesWithAnEarlierRuns) {
    const STORE_FIGURES figures = walk_sqlite_faults({
        .lay_down =
            [] {
                std::filesystem::remove_all("d");
                std::filesystem::create_directory("d");
                MANUAL_DISPLAY().post_and_flush("earlier run");
            },
        .run =
            [](int nth) {
                FAULTY_VFS::arm(nth);
                MANUAL_DISPLAY display;
                display.post_and_flush("this run");
                std::printf("%d %d %s|", FAULTY_VFS::count(), FAULTY_VFS::fired() ? 1 : 0, texts_in_database().c_str());
                std::fflush(stdout);
                FAULTY_VFS::arm(0);
            },
        .whole = {"earlier run\n", "this run\n", ""},
        .reported = "earlier run\n",
        .at_end = "this run\n",
    });
    std::printf("%s\n", figures.summary("message database, the first write of a run").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// A commit whose journal is gone is made, whatever SQLite reports: the rows are then not written a second time.
TEST(SqliteStoreFaults, ACommitReportedAsFailedAfterItWasMadeIsNotRepeated) {
    const auto run = [](int nth) {
        std::filesystem::create_directory("d");
        FAULTY_VFS::arm(0);
        MANUAL_DISPLAY display;
        display.post_and_flush("one");
        FAULTY_VFS::arm(nth, true);
        display.post_and_flush("two");
        std::printf("%d ", FAULTY_VFS::count());
        std::fflush(stdout);
        FAULTY_VFS::arm(0);
        display.post_and_flush("three");
    };
    const int removals = std::stoi(run_forked([&] { run(0); }).out);
    ASSERT_GT(removals, 0);
    for (int nth = 1; nth <= removals; ++nth) {
        std::filesystem::remove_all("d");
        const CHILD_RESULT result = run_forked([&] { run(nth); }, {.time_limit = std::chrono::seconds(30)});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(texts_in_database(), "one\ntwo\nthree\n") << "removal " << nth << " of " << removals;
    }
}

}  // namespace

namespace {

// Writers killed at random moments of their flushes, each a run of its own: the next reader finds whole trees (a
// parent with its child and grandchild), or, when the first flush of the run had not ended, no table yet.
TEST(SqliteStoreFaults, AKilledWriterLeavesWholeTreesAndHoldsUpNoReader) {
    const auto write = [] {
        std::filesystem::create_directory("d");
        MANUAL_DISPLAY display;
        for (;;) {
            for (int count = 0; count < 50; ++count) {
                MSG_I parent;
                parent.set_msg_text("parent");
                auto* child = new MSG_I;
                child->set_msg_text("child");
                auto* grandchild = new MSG_I;
                grandchild->set_msg_text("grandchild");
                child->add_msg(grandchild);
                parent.add_msg(child);
                display.post_display(&parent, 0);
            }
            display.flush_message_queue();
        }
    };
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 60000);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    STORE_FIGURES figures;
    int without_table = 0;
    for (int round = 0; round < 100; ++round) {
        {
            CHILD_PROCESS writer(write);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            writer.send_signal(SIGKILL);
            (void)writer.wait();
        }
        ++figures.cases;
        const CHILD_RESULT reader = run_forked(
            [] {
                MSG_SQLITE_ROWS rows;
                const int status = MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(DATABASE, rows);
                std::printf("%d %zu", status, rows.size());
            },
            {.time_limit = std::chrono::seconds(10)});
        if (reader.timed_out || reader.exit_code != 0) {
            ++(reader.timed_out ? figures.hung : figures.crashed);
            ADD_FAILURE() << "round " << round << ": the reader " << (reader.timed_out ? "waited" : reader.err);
            continue;
        }
        const CHILD_RESULT count =
            run_child({"sqlite3", DATABASE, "SELECT count(*) FROM messages; PRAGMA integrity_check"});
        const bool has_table = count.exit_code == 0;
        without_table += has_table ? 0 : 1;
        const int status = std::stoi(reader.out);
        const size_t trees = std::stoul(reader.out.substr(reader.out.find(' ') + 1));
        const bool whole = has_table ? status == SQLITE_OK && count.out == std::to_string(3 * trees) + "\nok\n"
                                     : count.err.find("no such table") != std::string::npos;
        if (whole) {
            ++figures.survived;
        } else {
            ++figures.lost;
            ADD_FAILURE() << "round " << round << ": the reader found " << reader.out << ", the shell " << count.out
                          << count.err;
        }
    }
    std::printf("%s, %d before the first flush ended\n", figures.summary("message database killed").c_str(),
                without_table);
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
