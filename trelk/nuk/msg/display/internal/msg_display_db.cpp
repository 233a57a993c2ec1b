#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_file_types.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/msg/crash/msg_internal_error.h"
#include "trelk/nuk/msg/display/internal/msg_display_db.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

constexpr uint32_t FLUSH_PERIOD_MS = 500;
constexpr size_t MAX_LINES_WITHOUT_FILE = 10000;
constexpr int OPEN_FLAGS = OSI_O_CREAT | OSI_O_APPEND | OSI_O_RDWR | OSI_O_NOINHERIT;
constexpr int FILE_MODE = 0644;

std::string html_color(MSG_POST_TYPE type) {
    switch (type) {
        case MSG_TYPE_ERROR:
            return "#FF0000;";
        case MSG_TYPE_INFO:
        case MSG_TYPE_EXTRA_INFO:
            return "#008000;";
        case MSG_TYPE_WARNING:
        case MSG_TYPE_CRITICAL_WARNING:
            return "#0000FF;";
        default:
            return "#000000;";
    }
}

}  // namespace

MSG_DISPLAY_DB::~MSG_DISPLAY_DB() {
    stop();
}

void MSG_DISPLAY_DB::stop() {
    THR_THREAD_ID thread = nullptr;
    {
        const THR_SCOPED_MUTEX lock(m_mutex);
        m_stopped = true;
        thread = std::exchange(m_thread, nullptr);
    }
    if (thread != nullptr) {
        m_stop.post();
        thr_thread_wait(thread);
    }
    flush();
}

std::shared_ptr<MSG_DISPLAY_DB> msg_html_stream() {
    // Never destroyed, as displays live in static objects too; the exit ends its thread instead.
    static BRENVOX_NO_DESTRUCTOR<std::shared_ptr<MSG_DISPLAY_DB>> stream(std::make_shared<MSG_DISPLAY_DB>());
    [[maybe_unused]] static const int exit_handler = std::atexit([] { msg_html_stream()->stop(); });
    return *stream;
}

void MSG_DISPLAY_DB::add_line(std::string text, MSG_POST_TYPE type, unsigned depth) {
    msg_encode_xml_entities(&text);
    std::string line = "<div style=\"font-family:monospace;color:" + html_color(type) + "padding:0 0 0 " +
                       std::to_string(2 * depth) + "em\">" + text + "</div>\n";

    const THR_SCOPED_MUTEX lock(m_mutex);
    if (m_file.empty()) {
        start_if_directory_is_known();
    }
    if (!m_file.empty() || m_lines.size() < MAX_LINES_WITHOUT_FILE) {
        m_lines.push_back(std::move(line));
    }
}

void MSG_DISPLAY_DB::start_if_directory_is_known() {
    FIO_PATH path = gen_get_db_dir_path();
    if (path.access_fullpath().empty()) {
        return;
    }
    m_file = path.filename("messages").extension(FIO_EXTENSION_HTM).access_fullpath();
    FIO_FILE_SYSTEM::remove_if_exists(m_file);
    if (!m_stopped) {
        m_thread = thr_thread_create(flush_periodically, this);
    }
}

void* MSG_DISPLAY_DB::flush_periodically(void* self) {
    auto& writer = *static_cast<MSG_DISPLAY_DB*>(self);
    while (!writer.m_stop.is_posted()) {
        writer.flush();
        writer.m_stop.wait(FLUSH_PERIOD_MS);
    }
    return nullptr;
}

void MSG_DISPLAY_DB::flush() {
    // Reported without a lock, because the debug line comes back to a display.
    if (write_queued_lines() != 0) {
        msg_debug("%s", "MSG_DISPLAY_DB::flush failed");
    }
}

// Returns the number of lines that were lost.
size_t MSG_DISPLAY_DB::write_queued_lines() {
    const THR_SCOPED_MUTEX write_lock(m_write_mutex);
    OSI_DESCRIPTOR file;
    std::vector<std::string> lines;
    {
        const THR_SCOPED_MUTEX queue_lock(m_mutex);
        if (m_file.empty() || m_lines.empty()) {
            return 0;
        }
        file.reset(osi_open(m_file.c_str(), OPEN_FLAGS, FILE_MODE));
        if (!file) {
            return 0;
        }
        lines = std::exchange(m_lines, {});
    }

    const auto lost = std::ranges::count_if(lines, [&](const auto& line) { return !osi_write_all(file.get(), line); });
    osi_sync(file.get());
    return lost;
}
