#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"

#include <cstdlib>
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
