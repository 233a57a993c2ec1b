#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"
#include "trelk/nuk/thr/thr_std_mutex.h"

namespace {

constinit THR_STD_MUTEX g_displays_mutex;

// Never destroyed: displays come and go in static destructors too.
std::vector<MSG_SQLITE_DISPLAY*>& displays() BRENVOX_REQUIRES(g_displays_mutex) {
    static BRENVOX_NO_DESTRUCTOR<std::vector<MSG_SQLITE_DISPLAY*>> instance;
    return *instance;
}

}  // namespace

void msg_sqlite_register_display(MSG_SQLITE_DISPLAY* display) {
    [[maybe_unused]] static const int exit_handler = std::atexit(msg_sqlite_flush_all_displays);
    const THR_STD_LOCK lock(g_displays_mutex);
    displays().push_back(display);
}

void msg_sqlite_unregister_display(MSG_SQLITE_DISPLAY* display) {
    const THR_STD_LOCK lock(g_displays_mutex);
    std::erase(displays(), display);
}

void msg_sqlite_flush_all_displays() {
    const THR_STD_LOCK lock(g_displays_mutex);
    for (MSG_SQLITE_DISPLAY* display : displays()) {
        display->stop_and_flush();
    }
}

void msg_sqlite_finish_all_displays() {
    const THR_STD_LOCK lock(g_displays_mutex);
    for (MSG_SQLITE_DISPLAY* display : displays()) {
        display->finish();
    }
}

namespace {

// The names of each live display's file: given, and written. A lock of its own, taken last and alone, so that a
// reader that pauses a writer may look here while the end of the process flushes every display.
constinit THR_STD_MUTEX g_files_mutex;

struct FILES {
    const MSG_SQLITE_DISPLAY* display;
    std::string given;
    std::string written;
};

std::vector<FILES>& files() BRENVOX_REQUIRES(g_files_mutex) {
    static BRENVOX_NO_DESTRUCTOR<std::vector<FILES>> instance;
    return *instance;
}

// Two names of one file, or the same name in two spellings.
bool name_the_same_file(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    struct stat first_status {};
    struct stat second_status {};
    if (stat(first.c_str(), &first_status) == 0 && stat(second.c_str(), &second_status) == 0) {
        return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
    }
    std::error_code failed;
    const auto first_path = std::filesystem::absolute(first, failed).lexically_normal();
    const auto second_path = std::filesystem::absolute(second, failed).lexically_normal();
    return !failed && first_path == second_path;
}

}  // namespace

void msg_sqlite_note_files(const MSG_SQLITE_DISPLAY* display, const std::string& given, const std::string& written) {
    const THR_STD_LOCK lock(g_files_mutex);
    std::erase_if(files(), [display](const FILES& entry) { return entry.display == display; });
    files().push_back({display, given, written});
}

void msg_sqlite_forget_files(const MSG_SQLITE_DISPLAY* display) {
    const THR_STD_LOCK lock(g_files_mutex);
    std::erase_if(files(), [display](const FILES& entry) { return entry.display == display; });
}

std::string msg_sqlite_file_written_for(const std::string& database) {
    const THR_STD_LOCK lock(g_files_mutex);
    const auto& all = files();
    for (auto entry = all.rbegin(); entry != all.rend(); ++entry) {
        if (name_the_same_file(entry->given, database)) {
            return entry->written;
        }
    }
    return database;
}
