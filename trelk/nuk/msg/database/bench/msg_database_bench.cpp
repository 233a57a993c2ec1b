#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "testing/benchmark.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

using brenvox_testing::benchmark_check;
using brenvox_testing::LIMIT_CASE;
using brenvox_testing::RATIO_CASE;

constexpr int MESSAGE_COUNT = 100'000;
constexpr char DATABASE[] = "bench.zmsgdb";

MSG_W sample_message() {
    MSG_W message;
    message.fill_args("Port %1!s! of %2!s! has no driver/WMSG_NO_DRIVER", "data_in[7]", "top|core|alu");
    message.set_id(12345);
    message.set_timestamp(1'700'000'000'000);
    return message;
}

// The rows must all be there, each with the message's cells.
void check_rows(benchmark::State& state, const MSG_W& message) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(DATABASE, &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(database,
                       "SELECT count(*), count(DISTINCT message_id || time || source || type || text || location), "
                       "min(message_id), min(source), min(type), min(text), min(location) FROM messages",
                       -1, &query, nullptr);
    const bool found = query != nullptr && sqlite3_step(query) == SQLITE_ROW;
    const auto text = [&](int column) {
        const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
        return std::string(cell != nullptr ? cell : "");
    };
    std::string form;
    message.to_tcl_string(form);
    benchmark_check(state, found && sqlite3_column_int(query, 0) == MESSAGE_COUNT, "a row for each message");
    benchmark_check(state, found && sqlite3_column_int(query, 1) == 1, "the same cells in every row");
    benchmark_check(state,
                    found && sqlite3_column_int(query, 2) == 12345 && text(3) == message.get_source() &&
                        text(4) == "Warning" && text(5) == message.get_msg_text() && text(6) == form,
                    "the cells of the message");
    sqlite3_finalize(query);
    sqlite3_close(database);
}

void write_through_display(benchmark::State& state) {
    MSG_W message = sample_message();
    for (auto _ : state) {
        std::remove(DATABASE);
        MSG_SQLITE_DISPLAY display;
        display.set_database_file(DATABASE);
        for (int count = 0; count < MESSAGE_COUNT; ++count) {
            display.post_display(&message, 0);
        }
    }
    check_rows(state, message);
}

const char* const SCHEMA =
    "BEGIN; CREATE TABLE messages (sequence_id INTEGER PRIMARY KEY, message_id INTEGER, time TEXT, "
    "source TEXT, type TEXT, text TEXT, flag INTEGER, suppressible INTEGER, file TEXT, line INTEGER, "
    "location TEXT); CREATE TABLE hierarchy (parent_id INTEGER, child_id INTEGER PRIMARY KEY); "
    "CREATE TABLE tags (message_id INTEGER, tag TEXT NOT NULL, value TEXT NOT NULL); "
    "CREATE TABLE tag_types (tag_type TEXT)";

// A new database of the display's tables in one transaction, and a prepared insertion that `insert_row` binds, steps
// and resets for each message: the part that the baselines share.
template <class INSERT_ROW>
void insert_rows(benchmark::State& state, const MSG_W& message, INSERT_ROW insert_row) {
    for (auto _ : state) {
        std::remove(DATABASE);
        sqlite3* database = nullptr;
        sqlite3_open(DATABASE, &database);
        sqlite3_exec(database, SCHEMA, nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(database, "INSERT INTO messages VALUES (NULL,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        for (int count = 0; count < MESSAGE_COUNT; ++count) {
            insert_row(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
    check_rows(state, message);
}

// What a careful user of SQLite writes for the same rows: numbers bound as numbers, texts bound where they lie, and
// the time's text made again only when the second changes.
void insert_rows_carefully(benchmark::State& state) {
    const MSG_W message = sample_message();
    std::time_t second_shown = -1;
    char time[32] = "";
    std::string form;
    insert_rows(state, message, [&](sqlite3_stmt* insert) {
        const auto bind_text = [&](int index, std::string_view text) {
            sqlite3_bind_text(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        };
        const std::time_t seconds = message.get_timestamp() / 1000;
        if (seconds != second_shown) {
            std::tm local{};
            localtime_r(&seconds, &local);
            std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
            second_shown = seconds;
        }
        form.clear();
        message.to_tcl_string(form);
        const std::string source = message.get_source();
        sqlite3_bind_int64(insert, 1, message.get_id());
        bind_text(2, time);
        bind_text(3, source);
        bind_text(4, message.get_type_string());
        bind_text(5, message.get_msg_text());
        sqlite3_bind_int(insert, 6, message.get_flag() ? 1 : 0);
        sqlite3_bind_int(insert, 7, message.suppressible() ? 1 : 0);
        bind_text(8, "");
        bind_text(9, "");
        bind_text(10, form);
        sqlite3_step(insert);  // while `source` lives
        sqlite3_reset(insert);
    });
}

// A less careful user: ten texts made for each row, and the time's text made for every row.
void insert_rows_made_from_each_message(benchmark::State& state) {
    const MSG_W message = sample_message();
    insert_rows(state, message, [&](sqlite3_stmt* insert) {
        const std::time_t seconds = message.get_timestamp() / 1000;
        std::tm local{};
        localtime_r(&seconds, &local);
        char time[32];
        std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
        std::string form;
        message.to_tcl_string(form);
        const std::string cells[] = {std::to_string(message.get_id()),
                                     time,
                                     message.get_source(),
                                     message.get_type_string(),
                                     message.get_msg_text(),
                                     message.get_flag() ? "1" : "0",
                                     message.suppressible() ? "1" : "0",
                                     "",
                                     "",
                                     form};
        int index = 0;
        for (const std::string& cell : cells) {
            sqlite3_bind_text(insert, ++index, cell.data(), static_cast<int>(cell.size()), SQLITE_STATIC);
        }
        sqlite3_step(insert);  // while the cells live
        sqlite3_reset(insert);
    });
}

double milliseconds_to_stop_idle_display() {
    MSG_W message = sample_message();
    MSG_SQLITE_DISPLAY display;
    display.set_database_file(DATABASE);
    display.post_display(&message, 0);
    display.flush_message_queue();
    const auto start = std::chrono::steady_clock::now();
    display.stop_and_flush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const RATIO_CASE writing("100000 messages into the database / a careful SQLite writer", 1.2, write_through_display,
                         insert_rows_carefully, brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE writing_cells("100000 messages into the database / SQLite, ten texts made for each message", 1.2,
                               write_through_display, insert_rows_made_from_each_message,
                               brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);
const LIMIT_CASE stopping("stopping an idle database display", 50, "ms", milliseconds_to_stop_idle_display);

}  // namespace
