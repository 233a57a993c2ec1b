#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "testing/benchmark.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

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

void write_through_display(benchmark::State& state) {
    MSG_W message = sample_message();
    for (auto _ : state) {
        MSG_SQLITE_DISPLAY display;
        display.set_database_file(DATABASE);
        for (int count = 0; count < MESSAGE_COUNT; ++count) {
            display.post_display(&message, 0);
        }
    }
}

void insert_ready_made_rows(benchmark::State& state) {
    const MSG_W message = sample_message();
    std::string form;
    message.to_tcl_string(form);
    const std::string cells[] = {
        "12345", "2023-11-14 22:13:20", message.get_source(), "Warning", message.get_msg_text(), "0", "1", "", "",
        form};
    for (auto _ : state) {
        std::remove(DATABASE);
        sqlite3* database = nullptr;
        sqlite3_open(DATABASE, &database);
        sqlite3_exec(database,
                     "BEGIN; CREATE TABLE messages (sequence_id INTEGER PRIMARY KEY, message_id INTEGER, time TEXT, "
                     "source TEXT, type TEXT, text TEXT, flag INTEGER, suppressible INTEGER, file TEXT, line INTEGER, "
                     "location TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(database, "INSERT INTO messages VALUES (NULL,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
        for (int count = 0; count < MESSAGE_COUNT; ++count) {
            int index = 0;
            for (const std::string& cell : cells) {
                sqlite3_bind_text(insert, ++index, cell.data(), static_cast<int>(cell.size()), SQLITE_STATIC);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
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

const RATIO_CASE writing("100000 messages into the database", 3, write_through_display, insert_ready_made_rows);
const LIMIT_CASE stopping("stopping an idle database display", 50, "ms", milliseconds_to_stop_idle_display);

}  // namespace
