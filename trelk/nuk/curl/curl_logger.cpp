#include "trelk/nuk/curl/curl_logger.h"

#include <utility>

#include "trelk/nuk/curl/internal/curl_secrets.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/osi/osi_open_flags.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

constexpr size_t MAX_MESSAGE_LENGTH = 4095;

}  // namespace

CURL_LOGGER::CURL_LOGGER(std::string path, LOG_LEVEL level) : m_path(std::move(path)), m_level(level) {}

CURL_LOGGER::CURL_LOGGER(CURL_LOGGER&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_file(std::move(other.m_file)),
      m_level(other.m_level),
      m_threshold(other.m_threshold.exchange(LEVEL_NONE)) {}

CURL_LOGGER& CURL_LOGGER::operator=(CURL_LOGGER&& other) noexcept {
    m_path = std::move(other.m_path);
    m_file = std::move(other.m_file);
    m_level = other.m_level;
    m_threshold = other.m_threshold.exchange(LEVEL_NONE);
    return *this;
}

void CURL_LOGGER::update_threshold() {
    m_threshold = m_file ? m_level : LEVEL_NONE;
}

bool CURL_LOGGER::open() {
    const THR_STD_LOCK lock(m_mutex);
    if (!m_file && !m_path.empty()) {
        m_file.reset(osi_open(m_path.c_str(), OSI_O_WRONLY | OSI_O_APPEND | OSI_O_CREAT | OSI_O_NOINHERIT, 0666));
        update_threshold();
    }
    return static_cast<bool>(m_file);
}

void CURL_LOGGER::close() {
    const THR_STD_LOCK lock(m_mutex);
    m_file.reset();
    update_threshold();
}

void CURL_LOGGER::set_log_level(LOG_LEVEL level) {
    const THR_STD_LOCK lock(m_mutex);
    m_level = level;
    update_threshold();
}

// No line is of the level none, so none is ever written.
bool CURL_LOGGER::writes(LOG_LEVEL level) const {
    return level > LEVEL_NONE && m_threshold.load(std::memory_order_relaxed) >= level;
}

bool CURL_LOGGER::log(const char* format, const char* tag, va_list arguments) {
    std::string message;
    stl_vsprintf(&message, format, arguments);
    std::string line = gen_get_current_date_and_time() + tag;
    line.append(curl_mask_passwords(std::move(message)), 0, MAX_MESSAGE_LENGTH) += '\n';

    const THR_STD_LOCK lock(m_mutex);
    return m_file && osi_write_all(m_file.get(), line);
}

// A macro, because only the variadic function itself can start its argument list.
#define CURL_DEFINE_LINE_WRITER(name, level, tag)                          \
    bool CURL_LOGGER::name(const char* format, ...) {                      \
        va_list arguments;                                                 \
        va_start(arguments, format);                                       \
        const bool written = writes(level) && log(format, tag, arguments); \
        va_end(arguments);                                                 \
        return written;                                                    \
    }

CURL_DEFINE_LINE_WRITER(error, LEVEL_ERROR, " ERROR: ")
CURL_DEFINE_LINE_WRITER(critical, LEVEL_CRITICAL, " CRITICAL: ")
CURL_DEFINE_LINE_WRITER(warning, LEVEL_WARNING, " WARNING: ")
CURL_DEFINE_LINE_WRITER(info, LEVEL_INFO, " INFO: ")
CURL_DEFINE_LINE_WRITER(debug, LEVEL_DEBUG, " DEBUG: ")
