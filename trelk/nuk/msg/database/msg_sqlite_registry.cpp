#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/msg/database/msg_sqlite_display.h"

namespace {

constinit std::mutex g_displays_mutex;

// Never destroyed: displays come and go in static destructors too.
std::vector<MSG_SQLITE_DISPLAY*>& displays() {
    static BRENVOX_NO_DESTRUCTOR<std::vector<MSG_SQLITE_DISPLAY*>> instance;
    return *instance;
}

}  // namespace

void msg_sqlite_register_display(MSG_SQLITE_DISPLAY* display) {
    [[maybe_unused]] static const int exit_handler = std::atexit(msg_sqlite_flush_all_displays);
    const std::lock_guard lock(g_displays_mutex);
    displays().push_back(display);
}

void msg_sqlite_unregister_display(MSG_SQLITE_DISPLAY* display) {
    const std::lock_guard lock(g_displays_mutex);
    std::erase(displays(), display);
}

void msg_sqlite_flush_all_displays() {
    const std::lock_guard lock(g_displays_mutex);
    for (MSG_SQLITE_DISPLAY* display : displays()) {
        display->stop_and_flush();
    }
}
