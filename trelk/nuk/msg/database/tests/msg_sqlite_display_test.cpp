#include "trelk/nuk/msg/database/msg_sqlite_display.h"

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <thread>

#include "testing/address_space.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "testing/store_faults.h"
#include "testing/wait_until.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_report.h"

// The leak check of a child forked while other threads run cannot see what only those threads held, since the fork
// did not copy them, and takes it for leaked; so the check runs in the test's own process alone.
namespace {
const pid_t s_test_process = getpid();
}  // namespace

extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off() {
    return getpid() != s_test_process ? 1 : 0;
}

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;

constexpr char DATABASE[] = "test.zmsgdb";

// Asks the SQLite shell.
std::string query(const std::string& sql) {
    return output_of({"sqlite3", "-cmd", ".timeout 60000", DATABASE, sql});
}

template <class MESSAGE = MSG_I>
std::unique_ptr<MSG_POST> make(const std::string& text, std::initializer_list<MSG_POST*> sub_messages = {}) {
    auto message = std::make_unique<MESSAGE>();
    message->set_msg_text(text.c_str());
    for (MSG_POST* sub_message : sub_messages) {
        message->add_msg(sub_message);
    }
    return message;
}

std::unique_ptr<MSG_POST> make_family() {
    return make("parent", {make("first", {make("grandchild").release()}).release(), make("second").release()});
}

std::string tcl_form(const MSG_POST& message) {
    std::string form;
    message.to_tcl_string(form);
    return form;
}

struct DISPLAY : MSG_SQLITE_DISPLAY {
    explicit DISPLAY(const char* file = DATABASE) { set_database_file(file); }
    ~DISPLAY() override { stop_and_flush(); }

    void post(const std::unique_ptr<MSG_POST>& message) { post_display(message.get(), 0); }
};

// Writes only when the test says so.
struct MANUAL_DISPLAY : DISPLAY {
    explicit MANUAL_DISPLAY(const char* file = DATABASE) : DISPLAY(file) { stop_and_flush(); }
};

// Another program's connection, which has run the given statements.
class OTHER_CONNECTION {
public:
    explicit OTHER_CONNECTION(const char* sql) {
        sqlite3_open(DATABASE, &m_database);
        EXPECT_EQ(sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OTHER_CONNECTION() { sqlite3_close(m_database); }

private:
    sqlite3* m_database = nullptr;
};

TEST(SqliteDisplay, FirstWriteReplacesTheOldFileWithTheSchema) {
    write_file(DATABASE, "an earlier run");
    MANUAL_DISPLAY display;
    EXPECT_EQ(read_file(DATABASE), "an earlier run");

    display.post(make("text"));
    display.flush_message_queue();
    EXPECT_EQ(query(".schema"),
              "CREATE TABLE messages (sequence_id INTEGER PRIMARY KEY,message_id INTEGER,time TEXT NOT NULL,source "
              "TEXT NOT NULL,type TEXT NOT NULL,text TEXT NOT NULL,flag INTEGER,suppressible INTEGER,file TEXT,line "
              "INTEGER,location TEXT);\n"
              "CREATE TABLE hierarchy (parent_id INTEGER,child_id INTEGER PRIMARY KEY);\n"
              "CREATE TABLE tags (message_id INTEGER,tag TEXT NOT NULL,value TEXT NOT NULL);\n"
              "CREATE TABLE tag_types (tag_type TEXT);\n");
    EXPECT_EQ(query("SELECT * FROM tag_types"), "HPATH\nLIBRARY\nENTITY\nLINE\nFILE\n");
}

TEST(SqliteDisplay, FillsEveryColumn) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto warning = make<MSG_W>("it's \"bad\"';DROP TABLE messages;--");
    warning->set_id(4'000'000'000);
    warning->set_severity_level(1);
    warning->set_timestamp(86'400'999);
    warning->set_source("tool");
    warning->set_flag(true);
    warning->add_location(new MSG_LOCATION("no schema", nullptr));
    warning->add_location(new MSG_LOCATION("a", new MSG_TEXT_LOCATION_SCHEMA("a.v", 12, 1)));
    warning->add_location(new MSG_LOCATION("b", new MSG_TEXT_LOCATION_SCHEMA("b.v", 34, 1)));
    warning->add_tag(MSG_TAG_HPATH, "top|u1");
    const auto bare = make<MSG_E>("bare");
    bare->set_source("");
    {
        DISPLAY display;
        display.post(warning);
        display.post(bare);
    }
    EXPECT_EQ(query("SELECT quote(message_id), time, source, type, text, flag, suppressible, file, quote(line) "
                    "FROM messages"),
              "4000000000|1970-01-02 00:00:00|tool|Critical Warning|it's \"bad\"';DROP TABLE messages;--|1|1|a.v|12\n"
              "'NULL'|||Error|bare|0|0||''\n");
    EXPECT_EQ(query("SELECT * FROM tags"), "1|HPATH|top|u1\n1|LINE|34\n1|FILE|b.v\n");
}

TEST(SqliteDisplay, MarksOnlyTopLevelMessagesThatArrivedSuppressed) {
    const auto message = make("top", {make("below").release()});
    message->set_suppress(true);
    message->sub_messages().front()->set_suppress(true);
    {
        DISPLAY display;
        display.post(message);
        message->set_suppress_type(MSG_SUPPRESS_NEWLY);
        display.post(message);
    }
    EXPECT_EQ(query("SELECT suppressible FROM messages"), "2\n1\n1\n1\n");
}

TEST(SqliteDisplay, WritesTreesParentFirstAndPollsThemByRange) {
    {
        DISPLAY display;
        // Checked in a fork before the writer thread starts, which the fork could catch holding a lock.
        EXPECT_INTERNAL_ERROR(display.enqueue_message_for_writing(-1, -1, "", ""), "message_id >= 0");
        display.post(make_family());
        display.enqueue_message_for_writing(7, 4, "Critical Warning", "late");
        display.enqueue_message_for_writing(8, -1, "critical warning", "untyped");
    }
    DISPLAY reader;
    ASSERT_EQ(reader.set_up_read_only_database_connection(), SQLITE_OK);
    MSG_SQLITE_ROWS rows;
    reader.poll_messages(rows, 1, -1);
    EXPECT_EQ(rows, (MSG_SQLITE_ROWS{{"1", "", "NULL", "Info", "parent"},
                                     {"2", "1", "NULL", "Info", "first"},
                                     {"3", "2", "NULL", "Info", "grandchild"},
                                     {"4", "1", "NULL", "Info", "second"},
                                     {"5", "4", "7", "Critical Warning", "late"},
                                     {"6", "", "8", "", "untyped"}}));
    reader.poll_messages(rows, 3, 3);
    EXPECT_THAT(rows, ElementsAre(ElementsAre("3", "2", "NULL", "Info", "grandchild")));
}

TEST(SqliteDisplay, ReadersReturnTheFormsOfTopLevelMessages) {
    const auto error = make<MSG_E>("error", {make<MSG_E>("cause").release()});
    const auto warning = make<MSG_W>("warning");
    const auto critical = make<MSG_W>("critical");
    critical->set_severity_level(1);
    DISPLAY display;
    display.post(error);
    display.post(warning);
    display.post(critical);
    display.stop_and_flush();

    const MSG_SQLITE_ROWS all = {{tcl_form(*error)}, {tcl_form(*warning)}, {tcl_form(*critical)}};
    MSG_SQLITE_ROWS rows;
    display.all_messages_in_tcl(rows);
    EXPECT_EQ(rows, all);
    EXPECT_EQ(MSG_SQLITE_DISPLAY::get_cw_and_error_messages_from_db_file(DATABASE, rows), SQLITE_OK);
    EXPECT_THAT(rows, ElementsAre(all[0], all[2]));
    EXPECT_EQ(MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(DATABASE, rows), SQLITE_OK);
    EXPECT_EQ(rows, all);
}

TEST(SqliteDisplay, UnreadableFilesGiveAStatusAndNoRows) {
    DISPLAY("cut.db").post(make(std::string(100'000, 'x')));
    std::filesystem::resize_file("cut.db", 30'000);
    write_file("text.db", std::string(200, 't'));
    query("CREATE TABLE other (a)");

    const std::pair<const char*, int> cases[] = {{"missing.db", SQLITE_CANTOPEN},
                                                 {"cut.db", SQLITE_CORRUPT},
                                                 {"text.db", SQLITE_NOTADB},
                                                 {DATABASE, SQLITE_ERROR}};
    for (const auto& [file, status] : cases) {
        MSG_SQLITE_ROWS rows = {{"old"}};
        EXPECT_EQ(MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(file, rows), status) << file;
        EXPECT_THAT(rows, ElementsAre(ElementsAre("old"))) << file;
    }
    EXPECT_EQ(DISPLAY("missing.db").set_up_read_only_database_connection(), SQLITE_CANTOPEN);
}

TEST(SqliteDisplay, InMemoryDatabaseTouchesNoFile) {
    write_file(":memory:", "kept");
    const int64_t memory_before = sqlite3_memory_used();
    {
        DISPLAY display(MSG_SQLITE_DISPLAY::MSG_IN_MEMORY_DATABASE_FILE_NAME);
        display.post(make_family());
        display.stop_and_flush();
        MSG_SQLITE_ROWS rows;
        display.poll_messages(rows, 0, -1);
        EXPECT_EQ(rows.size(), 4);
    }
    EXPECT_EQ(read_file(":memory:"), "kept");
    EXPECT_EQ(sqlite3_memory_used(), memory_before);  // the database went with its display
}

TEST(SqliteDisplay, KeepsMessagesUntilTheFileCanBeCreated) {
    MANUAL_DISPLAY display("later/test.zmsgdb");
    display.post(make("waiting"));
    display.flush_message_queue();
    const int64_t memory_after_one_failure = sqlite3_memory_used();
    display.flush_message_queue();
    EXPECT_EQ(sqlite3_memory_used(), memory_after_one_failure);

    display.set_database_file(DATABASE);
    display.flush_message_queue();
    EXPECT_EQ(query("SELECT text FROM messages"), "waiting\n");
}

// A pipe cannot hold a database: the display says so once, opens nothing, and keeps the messages for a better name.
TEST(SqliteDisplay, ANameThatIsNoRegularFileIsRefusedOnce) {
    ASSERT_EQ(mkfifo("pipe.zmsgdb", 0644), 0);
    const CHILD_RESULT result = run_forked([] {
        MANUAL_DISPLAY display("pipe.zmsgdb");
        display.post(make("waiting"));
        display.flush_message_queue();
        display.flush_message_queue();
        display.set_database_file(DATABASE);
        display.flush_message_queue();
        std::fflush(stdout);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              "Warning: The message database pipe.zmsgdb is not a regular file; messages are not stored in it.\n");
    EXPECT_EQ(list_directory("."), (std::vector<std::string>{"pipe.zmsgdb", DATABASE}));
    EXPECT_EQ(query("SELECT text FROM messages"), "waiting\n");
}

// An earlier run's database is emptied in its own file, which keeps its inode and its mode.
TEST(SqliteDisplay, TheFirstWriteEmptiesTheEarlierDatabaseInPlace) {
    MANUAL_DISPLAY("first.zmsgdb").post(make("earlier run"));
    ASSERT_EQ(chmod("first.zmsgdb", 0600), 0);
    std::filesystem::create_symlink("first.zmsgdb", DATABASE);
    struct stat before {};
    ASSERT_EQ(stat("first.zmsgdb", &before), 0);

    MANUAL_DISPLAY().post(make("this run"));
    struct stat after {};
    ASSERT_EQ(stat("first.zmsgdb", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600);
    EXPECT_TRUE(std::filesystem::is_symlink(DATABASE));
    EXPECT_EQ(query("SELECT text FROM messages"), "this run\n");
}

// A reader makes the commit fail, and a writer the first insertion.
class SqliteDisplayLock : public testing::TestWithParam<const char*> {};

TEST_P(SqliteDisplayLock, LosesNothingAndKeepsTheOrder) {
    MANUAL_DISPLAY display;
    ASSERT_TRUE(display.initialize_database_and_tables());
    display.post(make("a", {make("b").release()}));
    {
        const OTHER_CONNECTION other(GetParam());
        std::jthread flusher([&] { display.flush_message_queue(); });
        display.post(make("c"));
    }
    EXPECT_EQ(query("SELECT count(*) FROM messages"), "0\n");
    display.post(make("d"));
    display.flush_message_queue();
    EXPECT_EQ(query("SELECT sequence_id, text FROM messages"), "1|a\n2|b\n3|c\n4|d\n");
}

INSTANTIATE_TEST_SUITE_P(Holders, SqliteDisplayLock,
                         testing::Values("BEGIN; SELECT * FROM tag_types", "BEGIN IMMEDIATE"));

TEST(SqliteDisplay, FullDiskNeitherLosesNorRepeatsMessages) {
    MANUAL_DISPLAY display;
    ASSERT_TRUE(display.initialize_database_and_tables());
    for (int count = 0; count < 100; ++count) {
        display.post(make(std::string(5000, 'x')));
    }
    {
        const FULL_DISK disk(100'000);
        display.flush_message_queue();
    }
    EXPECT_EQ(query("SELECT count(*) FROM messages"), "0\n");

    display.flush_message_queue();
    EXPECT_EQ(query("SELECT count(*) FROM messages; PRAGMA integrity_check"), "100\nok\n");
}

// A display whose database refuses the row of one text, as a constraint would. The display calls it under its
// writer lock, which a derived class cannot name for the analysis.
struct REFUSING_DISPLAY : MANUAL_DISPLAY {
    int64_t write_message_and_get_sequence_id(const std::string& message_id, const std::string& time,
                                              const std::string& source, const std::string& type,
                                              const std::string& text, const std::string& flag,
                                              const std::string& suppressible, const std::string& file,
                                              const std::string& line,
                                              const std::string& location) override BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
        return text == "first" ? NO_SEQUENCE_ID
                               : MSG_SQLITE_DISPLAY::write_message_and_get_sequence_id(
                                     message_id, time, source, type, text, flag, suppressible, file, line, location);
    }
};

TEST(SqliteDisplay, RefusedMessageTakesOnlyItsOwnSubtreeWithIt) {
    REFUSING_DISPLAY display;
    const auto family = make_family();
    family->sub_messages().front()->add_tag(MSG_TAG_ENTITY, "lost");
    display.post(family);
    display.flush_message_queue();
    EXPECT_EQ(query("SELECT text FROM messages; SELECT * FROM hierarchy; SELECT * FROM tags"), "parent\nsecond\n1|2\n");
}

TEST(SqliteDisplay, ManyThreadsPostWhileTheWriterRuns) {
    constexpr int THREADS = 8;
    constexpr int TREES_PER_THREAD = 1000;
    DISPLAY display;
    {
        std::vector<std::jthread> posters;
        for (int thread = 0; thread < THREADS; ++thread) {
            posters.emplace_back([&display, thread] {
                for (int tree = 0; tree < TREES_PER_THREAD; ++tree) {
                    const std::string name = std::to_string(thread) + "\n'é\"" + std::to_string(tree);
                    display.post(make(name, {make("below " + name).release()}));
                }
            });
        }
    }
    EXPECT_TRUE(wait_until([] {
        MSG_SQLITE_ROWS rows;
        MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(DATABASE, rows);
        return rows.size() == THREADS * TREES_PER_THREAD;
    }));
    EXPECT_EQ(query("SELECT count(DISTINCT p.text) FROM hierarchy JOIN messages p ON p.sequence_id = parent_id "
                    "JOIN messages c ON c.sequence_id = child_id WHERE c.text = 'below ' || p.text; "
                    "PRAGMA integrity_check"),
              "8000\nok\n");
}

TEST(SqliteDisplay, KilledWriterLeavesWholeTrees) {
    CHILD_PROCESS writer([] {
        MANUAL_DISPLAY display;
        for (;;) {
            for (int count = 0; count < 200; ++count) {
                display.post(make_family());
            }
            display.flush_message_queue();
            std::puts("flushed");
            std::fflush(stdout);
        }
    });
    ASSERT_TRUE(writer.wait_for_output("flushed"));
    ASSERT_TRUE(wait_until([] { return file_exists(std::string(DATABASE) + "-journal"); }));
    writer.send_signal(SIGKILL);
    writer.wait();

    MSG_SQLITE_ROWS rows;
    ASSERT_EQ(MSG_SQLITE_DISPLAY::get_all_messages_from_db_file(DATABASE, rows), SQLITE_OK);
    EXPECT_GE(rows.size(), 200);
    EXPECT_EQ(query("SELECT count(*) FROM messages"), std::to_string(4 * rows.size()) + "\n");
}

TEST(SqliteDisplay, SpeaksOnlyInDebugMode) {
    const auto fail_and_read = [] {
        MANUAL_DISPLAY display("later/test.zmsgdb");
        display.post(make("100%1"));
        display.flush_message_queue();
        display.set_database_file(DATABASE);
        display.flush_message_queue();
        MSG_SQLITE_ROWS rows;
        display.poll_messages(rows, 1, 1);
        std::fflush(stdout);
    };
    EXPECT_EQ(run_forked(fail_and_read).out, "");

    const SCOPED_SETTINGS saved{"msg_enable_sql_debug_messages"};
    cfg_set_on("msg_enable_sql_debug_messages");
    EXPECT_EQ(run_forked(fail_and_read).out,
              "Debug: MSG (SQLite): Database creation failed! Status: CANTOPEN\n"
              "Debug: MSG (SQLite): Database file was : later/test.zmsgdb\n"
              "Debug: MSG (SQLite):  Database file was not initialized\n"
              "Debug: MSG (SQLite): |1||NULL|Info|100%1|\n");
}

// A program that writes trees of two rows to the database until the file "stop" appears, and then tells how many.
CHILD_PROCESS first_program() {
    return CHILD_PROCESS([] {
        DISPLAY display;
        int trees = 0;
        while (!file_exists("stop")) {
            for (int count = 0; count < 50; ++count, ++trees) {
                display.post(make("first " + std::to_string(trees), {make("below").release()}));
            }
            display.flush_message_queue();
            if (trees == 50) {
                std::puts("started");
                std::fflush(stdout);
            }
        }
        display.stop_and_flush();
        std::printf("%d trees\n", trees);
    });
}

// Another program, which posts the given number of trees to the database of that name while the first one runs.
CHILD_RESULT second_program(const char* database, int trees, bool with_children) {
    return run_forked([=] {
        DISPLAY display(database);
        for (int tree = 0; tree < trees; ++tree) {
            display.post(with_children ? make("second " + std::to_string(tree), {make("below").release()})
                                       : make("second " + std::to_string(tree)));
            if (tree % 100 == 0) {
                display.flush_message_queue();
            }
        }
    });
}

// Stops the first program and checks that its database holds each of its trees once and none of the second's.
void expect_only_the_first_programs_trees(CHILD_PROCESS& first) {
    write_file("stop", "");
    const std::string first_out = first.wait().out;
    ASSERT_TRUE(first_out.starts_with("started\n")) << first_out;
    const std::string trees = std::to_string(std::stoi(first_out.substr(8)));
    EXPECT_EQ(query("SELECT count(*), count(DISTINCT text) FROM messages WHERE text <> 'below'; "
                    "SELECT count(*) FROM messages WHERE text LIKE 'second%'"),
              trees + '|' + trees + "\n0\n");
}

// The names of the databases that a second program wrote in the directory instead of test.zmsgdb.
std::vector<std::string> diverted_files(const std::string& directory) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("test.") && name.ends_with(".zmsgdb") && name != DATABASE) {
            files.push_back(name);
        }
    }
    return files;
}

// How a second program names the file that the first one writes, and where it writes a file of its own.
struct SECOND_NAME {
    const char* what;
    std::function<std::string()> make;  // lays down the name, while the first program runs, and returns it
    const char* directory;              // beside the name given
};

void PrintTo(const SECOND_NAME& name, std::ostream* out) {
    *out << name.what;
}

class SqliteTwoPrograms : public testing::TestWithParam<SECOND_NAME> {};

// Another program that runs on the same report must neither remove nor add to the file that this one writes, by
// whichever name it reaches it: each row is stored once, in one file or the other, the second program says where its
// rows went, and the names stay what they were.
TEST_P(SqliteTwoPrograms, EachStoresItsOwnRowsOnce) {
    CHILD_PROCESS first = first_program();
    ASSERT_TRUE(first.wait_for_output("started"));
    ASSERT_EQ(chmod(DATABASE, 0600), 0);
    struct stat before {};
    ASSERT_EQ(stat(DATABASE, &before), 0);
    const std::string name = GetParam().make();
    const CHILD_RESULT second = second_program(name.c_str(), 1000, true);
    expect_only_the_first_programs_trees(first);

    const std::string directory = GetParam().directory;
    const std::vector<std::string> own_files = diverted_files(directory);
    ASSERT_EQ(own_files.size(), 1) << second.out;
    EXPECT_EQ(output_of({"sqlite3", directory + "/" + own_files.front(),
                         "SELECT count(*), count(DISTINCT text) FROM messages WHERE text <> 'below'"}),
              "1000|1000\n");
    EXPECT_THAT(second.out, testing::HasSubstr("Warning: The message database " + name +
                                               " is in use by another program; the messages of this one go to "));
    EXPECT_THAT(second.out, testing::HasSubstr(own_files.front() + ".\n"));
    struct stat after {};
    ASSERT_EQ(stat(DATABASE, &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    struct stat link {};
    ASSERT_EQ(lstat(name.c_str(), &link), 0);
    EXPECT_EQ(S_ISLNK(link.st_mode), std::string_view(GetParam().what) == "a symbolic link");
}

INSTANTIATE_TEST_SUITE_P(
    Names, SqliteTwoPrograms,
    testing::Values(SECOND_NAME{"the same name", [] { return std::string(DATABASE); }, "."},
                    SECOND_NAME{"another spelling", [] { return std::filesystem::absolute(DATABASE).string(); }, "."},
                    SECOND_NAME{"a symbolic link",
                                [] {
                                    std::filesystem::create_directory("link");
                                    std::filesystem::create_symlink(std::string("../") + DATABASE,
                                                                    std::string("link/") + DATABASE);
                                    return std::string("link/") + DATABASE;
                                },
                                "link"},
                    SECOND_NAME{"a hard link",
                                [] {
                                    std::filesystem::create_directory("other");
                                    std::filesystem::create_hard_link(DATABASE, std::string("other/") + DATABASE);
                                    return std::string("other/") + DATABASE;
                                },
                                "other"},
                    SECOND_NAME{"a linked directory",
                                [] {
                                    std::filesystem::create_directory_symlink(".", "linked");
                                    return std::string("linked/") + DATABASE;
                                },
                                "."}),
    [](const testing::TestParamInfo<SECOND_NAME>& info) {
        std::string name = info.param.what;
        std::ranges::replace(name, ' ', '_');
        return name;
    });

// Two spellings of one file are one file; the lock goes with the last display.
TEST(SqliteDisplay, TwoDisplaysOfOneProcessOnTwoSpellingsOfOneFile) {
    std::filesystem::create_directory("sub");
    const CHILD_RESULT result = run_forked([] {
        auto first = std::make_unique<MANUAL_DISPLAY>("sub/test.zmsgdb");
        first->post(make("first"));
        first->flush_message_queue();
        {
            MANUAL_DISPLAY second("sub/../sub/./test.zmsgdb");
            second.post(make("second"));
        }
        first->post(make("first again"));
        first.reset();
        MANUAL_DISPLAY("sub/test.zmsgdb").post(make("third"));
    });
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("sub")) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    ASSERT_EQ(names.size(), 2) << result.out;  // no lock file is left
    EXPECT_EQ(names.back(), "test.zmsgdb");
    EXPECT_EQ(output_of({"sqlite3", "sub/" + names.front(), "SELECT text FROM messages"}), "second\n");
    EXPECT_EQ(output_of({"sqlite3", "sub/test.zmsgdb", "SELECT text FROM messages"}), "third\n");
    EXPECT_THAT(result.out, testing::HasSubstr("is in use by another program"));
}

// A program that writes one message, says "held" and holds the database until the file "stop" appears.
CHILD_PROCESS holding_program(std::string text) {
    return CHILD_PROCESS([text] {
        MANUAL_DISPLAY display;
        display.post(make(text));
        display.flush_message_queue();
        std::puts("held");
        std::fflush(stdout);
        while (!file_exists("stop")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

// A display that finds the file in use through a hard link leaves alone the locks that a reading connection of its
// process holds on that file: while the read lasts, no other program may write.
TEST(SqliteDisplay, AFileRefusedThroughAHardLinkLeavesTheReadersLockInPlace) {
    std::filesystem::create_directory("other");
    CHILD_PROCESS holder = holding_program("earlier");
    ASSERT_TRUE(holder.wait_for_output("held"));
    std::filesystem::create_hard_link(DATABASE, "other/test.zmsgdb");
    // Another program, not a child of this one: a child would share this process's account of its SQLite locks.
    const auto another_program_may_write = [] {
        return run_child({"sqlite3", DATABASE, "BEGIN EXCLUSIVE; SELECT 'wrote'; COMMIT"}).out == "wrote\n";
    };
    ASSERT_FALSE(another_program_may_write());  // the holder's display
    {
        const OTHER_CONNECTION reader("BEGIN; SELECT count(*) FROM messages");
        write_file("stop", "");
        EXPECT_EQ(holder.wait().exit_code, 0);
        ASSERT_FALSE(another_program_may_write());  // the reader alone
        MANUAL_DISPLAY("other/test.zmsgdb").post(make("this run"));
        EXPECT_FALSE(another_program_may_write());
    }
    EXPECT_TRUE(another_program_may_write());
    EXPECT_EQ(diverted_files("other").size(), 1);
    EXPECT_EQ(query("SELECT text FROM messages"), "earlier\n");
}

// While a second program waits to see whether the file comes free, it holds no lock of the file: the program that
// holds the file goes on writing, and the SQLite shell goes on reading, as they do when nobody waits. The shell waits
// for the holder's commits, though for less than the second program's wait.
TEST(SqliteDisplay, ASecondProgramThatWaitsForTheFileHoldsUpNeitherWriterNorReader) {
    CHILD_PROCESS first([] {
        MANUAL_DISPLAY display;
        for (int message = 0; !file_exists("stop"); ++message) {
            display.post(make("first " + std::to_string(message)));
            display.flush_message_queue();
            if (message == 0) {
                std::puts("held");
                std::fflush(stdout);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ASSERT_TRUE(first.wait_for_output("held"));
    CHILD_PROCESS second([] { MANUAL_DISPLAY().post(make("second")); });
    std::vector<std::string> counts;
    while (second.is_running()) {
        counts.push_back(
            run_child({"sqlite3", "-cmd", ".timeout 1500", DATABASE, "SELECT count(*) FROM messages"}).out);
    }
    EXPECT_THAT(second.wait().out, testing::HasSubstr("is in use by another program"));
    write_file("stop", "");
    EXPECT_EQ(first.wait().exit_code, 0);
    // The first program's rows grew while the second one waited, and the shell read them. A loaded machine (a
    // sanitizer beside other tests) can make one read outwait the shell's limit; a waiter that held its lock request
    // made the reads fail for as long as it waited, and held the rows at one or two.
    EXPECT_LE(std::ranges::count(counts, ""), 1) << testing::PrintToString(counts);
    std::erase(counts, "");
    ASSERT_GE(counts.size(), 2);
    // A message every 50 ms makes some forty in the two seconds, far more than the one or two of a holder held back.
    EXPECT_GE(std::stoi(counts.back()) - std::stoi(counts.front()), 5) << testing::PrintToString(counts);
    EXPECT_EQ(query("SELECT count(*) FROM messages WHERE text = 'second'"), "0\n");
    ASSERT_EQ(diverted_files(".").size(), 1);
    EXPECT_EQ(output_of({"sqlite3", diverted_files(".").front(), "SELECT text FROM messages"}), "second\n");
    for (const std::string& file : {diverted_files(".").front(), std::string(DATABASE), std::string("stop")}) {
        std::filesystem::remove(file);
    }
}

// SQLite's lock dies with its holder: the next run takes the file, with no file of its own, and finds only its own
// rows.
TEST(SqliteDisplay, AKilledHolderBlocksNobody) {
    CHILD_PROCESS holder = holding_program("killed run");
    ASSERT_TRUE(holder.wait_for_output("held"));
    holder.send_signal(SIGKILL);
    holder.wait();
    // Had the lock outlived its holder, the next run would have waited and then written a file of its own.
    const CHILD_RESULT next = run_forked([] { MANUAL_DISPLAY().post(make("next run")); });
    EXPECT_EQ(next.out, "");
    EXPECT_EQ(query("SELECT text FROM messages"), "next run\n");
    EXPECT_EQ(diverted_files("."), std::vector<std::string>{});
}

// A child forked while the writer thread runs and trees wait, which exits as a daemon's parent does: it neither waits
// for a writer thread that it does not have nor writes its parent's queue a second time, and the parent's database
// stays its own.
TEST(SqliteDisplay, AForkedChildThatExitsWritesNothingOfItsParents) {
    const CHILD_RESULT result = run_forked([] {
        DISPLAY display;
        for (int tree = 0; tree < 100; ++tree) {
            display.post(make("tree " + std::to_string(tree)));
        }
        const auto start = std::chrono::steady_clock::now();
        const CHILD_RESULT child = run_forked([] { std::exit(0); });
        const auto waited = std::chrono::steady_clock::now() - start;
        display.stop_and_flush();
        std::printf("%d %lld\n", child.exit_code,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
    });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, 2), "0 ");
    // Far below the twenty seconds that a wait for the writer thread would last.
    EXPECT_LT(std::stoll(result.out.substr(2)), 10'000) << "the child waited for a writer thread it does not have";
    EXPECT_EQ(query("SELECT count(*), count(DISTINCT text) FROM messages; PRAGMA integrity_check"), "100|100\nok\n");
}

// Posting outruns writing; the queue holds the poster back instead of growing.
TEST(SqliteDisplay, AnExitWritesWhatCameBeforeItWhileAThreadGoesOnPosting) {
    const CHILD_RESULT result = run_forked(
        [] {
            limit_address_space(1'000'000'000);
            struct QUIET : MSG_DISPLAY {
                void post_display(MSG_POST* /*msg*/, unsigned /*depth*/) override {}
            };
            auto* report = new MSG_REPORT(new QUIET);
            report->set_report_file(FIO_PATH("top.zmsg"));
            static std::atomic<int> posted = 0;
            std::thread([report] {
                for (;;) {
                    auto message = make<MSG_I>("tree " + std::to_string(posted), {make("below").release()});
                    report->post(message.get());
                    ++posted;
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::printf("%d\n", posted.load());
            std::fflush(stdout);
            std::exit(0);
        },
        {.time_limit = std::chrono::seconds(20)});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    const int posted_before_exit = std::stoi(result.out);
    EXPECT_GT(posted_before_exit, 0);
    const std::string stored = output_of({"sqlite3", "top.zmsgdb",
                                          "SELECT count(*) = count(DISTINCT text) FROM messages WHERE text <> 'below'; "
                                          "SELECT count(*) FROM messages WHERE text <> 'below'"});
    EXPECT_EQ(stored.substr(0, 2), "1\n");
    EXPECT_GE(std::stoi(stored.substr(2)), posted_before_exit);
}

// A full queue holds its posters while the writer fails, but not for ever: after ten seconds of failures it turns
// new trees away, says so at once, keeps the trees that it holds for a later pass, and tells the count of all that it
// turned away at its end.
TEST(SqliteDisplay, AFullQueueOfAWriterThatFailsStopsHoldingItsPosters) {
    const CHILD_RESULT result = run_forked([] {
        MANUAL_DISPLAY display("later/test.zmsgdb");
        for (int tree = 0; tree < 10'000; ++tree) {
            display.post(make("kept " + std::to_string(tree)));
        }
        display.flush_message_queue();
        for (int tree = 0; tree < 3; ++tree) {
            display.post(make("turned away"));
        }
        std::filesystem::create_directory("later");
        display.flush_message_queue();
        std::fflush(stdout);
    });
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              "Warning: The message database later/test.zmsgdb cannot be written; messages not stored so far: 1.\n"
              "Warning: The message database later/test.zmsgdb cannot be written; messages not stored: 3.\n");
    EXPECT_EQ(output_of({"sqlite3", "later/test.zmsgdb", "SELECT count(*), count(DISTINCT text) FROM messages"}),
              "10000|10000\n");
}

// A program whose database is an earlier run's file, which its owner has made read-only or put in a read-only
// directory: the program says on its console, once, which file that is, that what it holds is an earlier run's, and
// where its own messages go: beside it, or in the temporary directory when the directory may not be written. The
// earlier rows stay as they were.
TEST(SqliteDisplay, AProgramThatCannotWriteAReadOnlyEarlierFileStoresItsOwn) {
    ASSERT_EQ(geteuid(), 0U) << "the trial needs the superuser, who may write any file";
    static constexpr uid_t USER = 2000;
    for (const char* above : {".", ".."}) {
        std::filesystem::permissions(above, std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    }
    std::filesystem::create_directory("spare");
    ASSERT_EQ(chown("spare", USER, USER), 0);
    static const std::string spare = std::filesystem::absolute("spare").string();
    const auto run = [](int count, std::chrono::milliseconds wait) {
        return store_names_detail::run_as(USER, [count, wait] {
            static int s_count = 0;
            static std::chrono::milliseconds s_wait{};
            s_count = count;
            s_wait = wait;
            if (chdir("own") != 0 || setenv("TMPDIR", spare.c_str(), 1) != 0) {
                return 91;
            }
            static const char* arguments[] = {"program", nullptr};
            std::exit(msg_exe_main(1, arguments, [](int, const char**) {
                msg_get_default_report()->set_report_file(FIO_PATH("top.zmsg"));
                for (int message = 0; message < s_count; ++message) {
                    MSG_W warning;
                    warning.set_msg_text(
                        ("run of " + std::to_string(s_count) + ": " + std::to_string(message)).c_str());
                    warning.post();
                }
                std::this_thread::sleep_for(s_wait);
                return 0;
            }));
        });
    };
    const struct {
        mode_t file_mode;
        mode_t directory_mode;
        const char* reason;
        std::string own_directory;
    } cases[] = {
        {0444, 0755, "the file is read-only", ""},
        {0644, 0555, "its directory is read-only", spare + "/"},
    };
    for (const auto& trial : cases) {
        SCOPED_TRACE(trial.reason);
        std::filesystem::remove_all("own");
        std::filesystem::create_directory("own");
        ASSERT_EQ(chown("own", USER, USER), 0);
        const CHILD_RESULT first = run(100, std::chrono::milliseconds(0));
        ASSERT_EQ(first.exit_code, 0) << first.err;
        ASSERT_EQ(chmod("own/top.zmsgdb", trial.file_mode), 0);
        ASSERT_EQ(chmod("own", trial.directory_mode), 0);

        for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(1000)}) {
            const CHILD_RESULT second = run(50, wait);
            EXPECT_EQ(second.exit_code, 0) << second.err;
            std::string warnings;
            std::istringstream lines(second.out);
            for (std::string line; std::getline(lines, line);) {
                if (!line.starts_with("Warning: run of")) {
                    warnings += line + '\n';
                }
            }
            const std::string told = std::string("Warning: The message database top.zmsgdb cannot be written (") +
                                     trial.reason +
                                     "), and what it holds is from an earlier run; the messages of this run go to ";
            ASSERT_TRUE(warnings.starts_with(told) && warnings.ends_with(".\n")) << warnings;
            const std::string own = warnings.substr(told.size(), warnings.size() - told.size() - 2);
            EXPECT_THAT(own, testing::MatchesRegex(trial.own_directory + "top\\.[0-9]+\\.zmsgdb"));
            EXPECT_EQ(
                output_of({"sqlite3", "own/top.zmsgdb",
                           "SELECT count(*), sum(text LIKE 'run of 100:%') FROM messages WHERE type = 'Warning'"}),
                "100|100\n");
            const std::string own_path = trial.own_directory.empty() ? "own/" + own : own;
            EXPECT_EQ(output_of({"sqlite3", own_path,
                                 "SELECT count(*), sum(text LIKE 'run of 50:%') FROM messages WHERE type = 'Warning'"}),
                      "50|50\n");
            struct stat status {};
            ASSERT_EQ(stat("own/top.zmsgdb", &status), 0);
            EXPECT_EQ(status.st_mode & 07777, trial.file_mode);
            EXPECT_EQ(status.st_uid, USER);
            std::filesystem::remove(own_path);
        }
        ASSERT_EQ(chmod("own", 0755), 0);
    }
}

}  // namespace
