#include "trelk/nuk/curl/internal/curl_file_sink.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <charconv>

#include "trelk/nuk/curl/internal/curl_header_line.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

// libcurl delivers 16 KiB at a time; fewer and larger system calls are what makes a local download fast.
constexpr size_t BUFFER_SIZE = 256 * 1024;

std::optional<int64_t> number_at(std::string_view text, size_t at) {
    int64_t value = 0;
    const bool read = at < text.size() && std::from_chars(&text[at], text.end(), value).ec == std::errc();
    return read ? std::optional(value) : std::nullopt;
}

}  // namespace

CURL_FILE_SINK::CURL_FILE_SINK(const CURL_EASY& easy, const std::string& path, curl_write_callback write)
    : m_easy(easy),
      m_path(path),
      m_write(write),
      m_buffer(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)),
      m_file(osi_fopen(path.c_str(), "abN")) {
    if (is_open()) {
        std::setvbuf(m_file.get(), m_buffer.get(), _IOFBF, BUFFER_SIZE);
        m_position = file_size();
    }
}

int64_t CURL_FILE_SINK::file_size() const {
    struct stat status {};
    return osi_status64(m_path.c_str(), &status) == 0 ? status.st_size : 0;
}

CURL_FILE_SINK::VERDICT CURL_FILE_SINK::receive() {
    std::array<char, CURL_ERROR_SIZE> reason{};
    m_easy.set_pointer(CURLOPT_ERRORBUFFER, reason.data());
    m_easy.set_number(CURLOPT_BUFFERSIZE, BUFFER_SIZE);
    m_easy.set_size(CURLOPT_RESUME_FROM_LARGE, m_position);
    m_easy.set_function(CURLOPT_HEADERFUNCTION, on_header);
    m_easy.set_pointer(CURLOPT_HEADERDATA, this);
    m_easy.set_function(CURLOPT_WRITEFUNCTION, on_body);
    m_easy.set_pointer(CURLOPT_WRITEDATA, this);
    const int code = m_easy.perform();
    m_easy.set_pointer(CURLOPT_ERRORBUFFER, nullptr);

    if (std::fclose(m_file.release()) != 0 && m_write_error == 0) {
        m_write_error = errno;
    }
    if (m_write_error != 0) {
        return {CURLE_WRITE_ERROR, osi_error_text(m_write_error)};
    }
    return code != CURLE_OK ? VERDICT{code, reason.data()} : judge_completed_answer();
}

size_t CURL_FILE_SINK::on_header(char* data, size_t size, size_t count, void* self) {
    CONTENT_RANGE& range = static_cast<CURL_FILE_SINK*>(self)->m_range;
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        range = {};  // what came before was a redirect or a proxy
    } else if (const std::optional<std::string> value = curl_header_value(line, "Content-Range")) {
        const size_t slash = value->find('/');
        range.first = number_at(*value, value->find_first_of("0123456789*"));
        range.total = slash != std::string::npos ? number_at(*value, slash + 1) : std::nullopt;
    }
    return line.size();
}

size_t CURL_FILE_SINK::on_body(char* data, size_t size, size_t count, void* self) {
    CURL_FILE_SINK& sink = *static_cast<CURL_FILE_SINK*>(self);
    const size_t length = size * count;
    if (!sink.continues_the_file()) {
        return length;
    }
    if (sink.m_write(data, 1, length, sink.m_file.get()) != length || std::ferror(sink.m_file.get()) != 0) {
        sink.m_write_error = errno;
        return 0;
    }
    sink.m_received += static_cast<int64_t>(length);
    return length;
}

bool CURL_FILE_SINK::continues_the_file() const {
    const long status = m_easy.status();
    return status == CURL_STATUS_PARTIAL ? m_range.first == m_position : status == CURL_STATUS_OK && m_position == 0;
}

// libcurl is content with any answer that arrived in full; this asks whether the file is.
CURL_FILE_SINK::VERDICT CURL_FILE_SINK::judge_completed_answer() const {
    const long status = m_easy.status();
    if (status == CURL_STATUS_BEYOND_THE_END && (m_position == 0 || m_range.total.value_or(m_position) != m_position)) {
        return {CURLE_BAD_DOWNLOAD_RESUME, "The local file does not match the length of the file on the server"};
    }
    const bool was_whole_already =
        status == CURL_STATUS_OK && m_easy.ask(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T) == m_position;
    if ((status == CURL_STATUS_OK || status == CURL_STATUS_PARTIAL) && !continues_the_file() && !was_whole_already) {
        return {CURLE_RANGE_ERROR, "The server sent another range than the one asked for"};
    }
    if (status == CURL_STATUS_PARTIAL && m_range.total && *m_range.total != m_position + m_received) {
        return {CURLE_PARTIAL_FILE, "The server's range does not end where the file does"};
    }
    return {CURLE_OK, {}};
}
