#include "trelk/nuk/curl/internal/curl_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "trelk/nuk/curl/internal/curl_debug.h"
#include "trelk/nuk/curl/internal/curl_header_line.h"
#include "trelk/nuk/fio/fio_resolved_name.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

// libcurl delivers 16 KiB at a time; fewer and larger system calls are what makes a local download fast.
constexpr size_t BUFFER_SIZE = 256 * 1024;

const char* const OTHER_RANGE = "The server sent another range than the one asked for";
const char* const NO_TOTAL = "The server did not say how long the file is";

// Digits only: no sign, no blank, and no more than a 64-bit count holds.
std::optional<int64_t> count_in(std::string_view text) {
    int64_t value = 0;
    const std::from_chars_result end = std::from_chars(text.begin(), text.end(), value);
    const bool read = !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) &&
                      end.ec == std::errc() && end.ptr == text.end();
    return read ? std::optional(value) : std::nullopt;
}

// The destination as the table of stores has it: a regular file, or where one is to be made, reached through the
// resolver. A download is resumed from the length of what is there, which a pipe, a terminal or a device does not
// have, so those are refused at once, with a reason in the debug output and errno.
std::FILE* open_destination(const std::string& path, std::string& refusal) {
    const std::optional<FIO_RESOLVED_NAME> resolved = fio_resolve_name(path);
    if (!resolved) {
        return nullptr;
    }
    if (osi_store_action(OSI_STORE::DOWNLOAD, resolved->kind) != OSI_FILE_ACTION::APPEND) {
        refusal = osi_refusal_text(OSI_STORE::DOWNLOAD, resolved->kind);
        curl_debug("%s: %s", path.c_str(), refusal.c_str());
        errno = resolved->kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
        return nullptr;
    }
    OSI_DESCRIPTOR file = osi_open_resolved_for_writing(*resolved, /*append=*/true);
    std::FILE* stream = file ? fdopen(file.get(), "ab") : nullptr;
    if (stream != nullptr) {
        (void)file.release();
    }
    return stream;
}

// The lock lies on an open of its own of the very file behind the writing descriptor, reached through that
// descriptor, so that no rename since can make it another file. The writing descriptor is a plain one, which a child
// forked meanwhile keeps (and with it any lock on its open file) for as long as it lives; this one it closes as it
// starts.
OSI_LOCK_DESCRIPTOR open_lock_of(int file) {
    const std::string name = osi_descriptor_name(file);
    return OSI_LOCK_DESCRIPTOR([&] {
        return OSI_DESCRIPTOR(
            static_cast<int>(TEMP_FAILURE_RETRY(open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY))));
    });
}

}  // namespace

CURL_FILE_SINK::CURL_FILE_SINK(const CURL_EASY& easy, const std::string& path, curl_write_callback write)
    : m_easy(easy), m_path(path), m_write(write) {
    m_file.reset(open_destination(path, m_kind_refused));
    if (!is_open()) {
        m_open_error = errno;
        return;
    }
    // Another transfer into this file, of this process or another, would append its bytes after ours. The lock is
    // an open file's, so a killed run holds it no longer, and this process's alone; the length is read under it.
    m_lock = open_lock_of(fileno(m_file.get()));
    if (!m_lock || !osi_lock_open_file(m_lock.get(), std::chrono::milliseconds(0))) {
        m_open_error = errno == EWOULDBLOCK ? EBUSY : errno;
        m_file.reset();
        m_lock.reset();
        return;
    }
    // The file that was opened, even if its name has been given to another since; but one that lost its last name
    // while this waited (a run that found it empty removed it) would take the bytes where nobody finds them.
    struct stat status {};
    if (fstat(fileno(m_file.get()), &status) != 0 || status.st_nlink == 0) {
        m_open_error = status.st_nlink == 0 ? ENOENT : errno;
        m_file.reset();
        m_lock.reset();
        return;
    }
    m_position = static_cast<int64_t>(status.st_size);
    std::setvbuf(m_file.get(), nullptr, _IONBF, 0);  // see keep()
}

std::string CURL_FILE_SINK::open_failure() const {
    if (m_open_error == EBUSY) {
        return "cannot write " + m_path + ": another download is writing it";
    }
    return "cannot write " + m_path + ": " + (m_kind_refused.empty() ? osi_error_text(m_open_error) : m_kind_refused);
}

int64_t CURL_FILE_SINK::file_size() const {
    if (m_size_written) {
        return *m_size_written;
    }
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

    // The file's length is what counts, not the bytes that this transfer brought: a program that writes to it without
    // the lock makes the two differ.
    std::optional<int64_t> length;
    struct stat status {};
    if (m_write_error == 0 && m_buffered > 0) {
        (void)write_out(m_buffer.get(), std::exchange(m_buffered, 0));
    }
    if (m_write_error == 0 && std::fflush(m_file.get()) != 0) {
        m_write_error = errno;
    } else if (m_write_error == 0 && fstat(fileno(m_file.get()), &status) == 0) {
        length = static_cast<int64_t>(status.st_size);
    }
    if (std::fclose(m_file.release()) != 0 && m_write_error == 0) {
        m_write_error = errno;
    }
    m_lock.reset();
    if (m_write_error != 0) {
        return {CURLE_WRITE_ERROR, osi_error_text(m_write_error)};
    }
    m_size_written = length.value_or(m_position + m_received);
    if (*m_size_written != m_position + m_received) {
        return {CURLE_WRITE_ERROR, "Another program wrote to the file during the download"};
    }
    if (m_refusal) {
        return *m_refusal;  // libcurl saw only that the writing stopped
    }
    return code != CURLE_OK ? VERDICT{code, reason.data()} : judge_completed_answer();
}

size_t CURL_FILE_SINK::on_header(char* data, size_t size, size_t count, void* self) {
    const std::string_view line(data, size * count);
    static_cast<CURL_FILE_SINK*>(self)->take_header(line);
    return line.size();
}

void CURL_FILE_SINK::take_header(std::string_view line) {
    ANSWER& answer = m_answer;
    if (line.starts_with("HTTP/")) {
        // libcurl passes on no body of an answer that it does not end with (a redirect, a demand for a password), so
        // a status line after a body is a trailer.
        if (!answer.body_started) {
            answer = {};
            const size_t blank = line.find(' ');
            answer.status = blank != std::string_view::npos ? std::atol(std::string(line.substr(blank)).c_str()) : 0;
            m_admission = {};
        }
        return;
    }
    if (answer.headers_ended) {
        return;  // a trailer
    }
    if (line == "\r\n" || line == "\n") {
        answer.headers_ended = true;
        m_admission = admit();
        return;
    }
    // Lines of one name join as HTTP has it, with ", ": two different values make a text that nothing reads.
    for (auto [name, text] :
         {std::pair{"Content-Length", &answer.length_text}, {"Content-Range", &answer.range_text}}) {
        if (const std::optional<std::string> value = curl_header_value(line, name)) {
            *text = *text && **text != *value ? **text + ", " + *value : *value;
        }
    }
}

std::optional<CURL_FILE_SINK::CONTENT_RANGE> CURL_FILE_SINK::parse_range(std::string_view text) {
    if (text.size() < 6 || gen_strnicmp(text.data(), "bytes ", 6) != 0) {
        return std::nullopt;
    }
    text.remove_prefix(6);
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view span = text.substr(0, slash);
    const std::string_view total = text.substr(slash + 1);
    CONTENT_RANGE range;
    if (total != "*") {
        range.total = count_in(total);
        if (!range.total) {
            return std::nullopt;
        }
    }
    if (span == "*") {
        return range;
    }
    const size_t dash = span.find('-');
    range.first = count_in(span.substr(0, dash));
    range.last = dash != std::string_view::npos ? count_in(span.substr(dash + 1)) : std::nullopt;
    return range.first && range.last ? std::optional(range) : std::nullopt;
}

CURL_FILE_SINK::ADMISSION CURL_FILE_SINK::admit() const {
    const bool writes_file = m_answer.status == CURL_STATUS_OK || m_answer.status == CURL_STATUS_PARTIAL;
    const std::optional<int64_t> length =
        m_answer.length_text ? count_in(*m_answer.length_text) : std::optional<int64_t>();
    if (writes_file && m_answer.length_text && !length) {
        return ADMISSION::refused(CURLE_WEIRD_SERVER_REPLY, "The server's Content-Length cannot be read");
    }
    if (m_answer.status == CURL_STATUS_OK) {
        if (m_position == 0) {
            return ADMISSION::writing(length);
        }
        // The whole file, which is what the destination holds already when it is as long.
        return length == m_position ? ADMISSION{} : ADMISSION::refused(CURLE_RANGE_ERROR, OTHER_RANGE);
    }
    if (m_answer.status != CURL_STATUS_PARTIAL) {
        return {};  // an error page, or the answer that nothing is left
    }

    const std::optional<CONTENT_RANGE> range =
        m_answer.range_text ? parse_range(*m_answer.range_text) : std::optional<CONTENT_RANGE>();
    if (!range || !range->first || *range->first != m_position) {
        return ADMISSION::refused(CURLE_RANGE_ERROR, OTHER_RANGE);
    }
    if (*range->last < *range->first || (range->total && *range->last >= *range->total)) {
        return ADMISSION::refused(CURLE_WEIRD_SERVER_REPLY, "The server's range lies outside its file");
    }
    const int64_t range_length = *range->last - *range->first + 1;
    if (length && *length != range_length) {
        return ADMISSION::refused(CURLE_WEIRD_SERVER_REPLY, "The server's range and Content-Length differ");
    }
    return ADMISSION::writing(range_length);
}

size_t CURL_FILE_SINK::on_body(char* data, size_t size, size_t count, void* self) {
    CURL_FILE_SINK& sink = *static_cast<CURL_FILE_SINK*>(self);
    const size_t length = size * count;
    sink.m_answer.body_started = true;
    if (sink.m_admission.refusal) {
        sink.m_refusal = sink.m_admission.refusal;
        return 0;
    }
    if (!sink.m_admission.write) {
        return length;
    }
    const int64_t room = sink.m_admission.limit.value_or(std::numeric_limits<int64_t>::max()) - sink.m_received;
    const size_t taken = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(length), room));
    if (taken > 0 && !sink.keep(data, taken)) {
        return 0;
    }
    sink.m_received += static_cast<int64_t>(taken);
    if (taken < length) {
        sink.m_refusal = VERDICT{CURLE_WEIRD_SERVER_REPLY, "The server sent more than it announced"};
        return 0;
    }
    return length;
}

// The bytes wait here, not in the stream: a child forked meanwhile gets a copy of the stream, and one that ends with
// exit() would flush what the stream held into the file a second time. A small file gets no more buffer than it
// needs: most downloads of many files are of small ones.
bool CURL_FILE_SINK::keep(char* data, size_t length) {
    if (!m_buffer) {
        m_buffer_size =
            static_cast<size_t>(std::clamp<int64_t>(m_admission.limit.value_or(BUFFER_SIZE), 1, int64_t{BUFFER_SIZE}));
        m_buffer = std::make_unique_for_overwrite<char[]>(m_buffer_size);
    }
    if (m_buffered + length > m_buffer_size && !write_out(m_buffer.get(), std::exchange(m_buffered, 0))) {
        return false;
    }
    if (length >= m_buffer_size) {
        return write_out(data, length);
    }
    std::memcpy(m_buffer.get() + m_buffered, data, length);
    m_buffered += length;
    return true;
}

bool CURL_FILE_SINK::write_out(char* data, size_t length) {
    errno = 0;
    if (length > 0 && (m_write(data, 1, length, m_file.get()) != length || std::ferror(m_file.get()) != 0)) {
        m_write_error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// libcurl is content with any answer that arrived in full; this asks whether the file is.
CURL_FILE_SINK::VERDICT CURL_FILE_SINK::judge_completed_answer() const {
    const long status = m_easy.status();
    const bool means_whole =
        status == CURL_STATUS_OK || status == CURL_STATUS_PARTIAL || status == CURL_STATUS_BEYOND_THE_END;
    if (!means_whole) {
        return {CURLE_OK, {}};
    }
    if (status != m_answer.status || !m_answer.headers_ended) {
        return {CURLE_WEIRD_SERVER_REPLY, "The server's answer could not be followed"};
    }
    if (m_admission.refusal) {
        return *m_admission.refusal;  // even without a body
    }
    const std::optional<CONTENT_RANGE> range =
        m_answer.range_text ? parse_range(*m_answer.range_text) : std::optional<CONTENT_RANGE>();
    const int64_t total = range ? range->total.value_or(-1) : -1;  // -1 when the server did not say

    if (status == CURL_STATUS_BEYOND_THE_END) {
        if (m_position > 0 && total == m_position) {
            return {CURLE_OK, {}};
        }
        return {CURLE_BAD_DOWNLOAD_RESUME, m_position > 0 && total < 0
                                               ? NO_TOTAL
                                               : "The local file does not match the length of the file on the server"};
    }
    if (m_admission.write && m_admission.limit && m_received < *m_admission.limit) {
        return {CURLE_PARTIAL_FILE, "The server sent less than it announced"};
    }
    if (status == CURL_STATUS_PARTIAL) {
        if (total < 0) {
            return {CURLE_PARTIAL_FILE, NO_TOTAL};
        }
        if (total != m_position + m_received) {
            return {CURLE_PARTIAL_FILE, "The server's range does not end where the file does"};
        }
    }
    return {CURLE_OK, {}};
}
