#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "trelk/nuk/curl/internal/curl_easy.h"
#include "trelk/nuk/osi/osi_lock_file.h"

inline constexpr long CURL_STATUS_OK = 200;
inline constexpr long CURL_STATUS_PARTIAL = 206;
inline constexpr long CURL_STATUS_BEYOND_THE_END = 416;

// Appends one transfer to a file, letting through only bytes that continue it, and judges whether it came out whole.
//
// The headers of the answer decide, before its first byte, whether its body continues the file and how long it may
// be: a range must start where the file ends, and its end, its total and the Content-Length must agree. A body that
// runs past that length is cut there and the transfer fails, so the file never holds a byte that the answer did not
// vouch for. Success needs a file that reached a length the server stated: the total of a range, or the length of
// a whole answer (its Content-Length, its last chunk, or the end of the connection).
class CURL_FILE_SINK {
public:
    struct VERDICT {
        int code;  // libcurl's, or the one that it would have given had it noticed
        std::string reason;
    };

    // Opens the file and hooks into the handle. `write` does the writing, to a FILE.
    CURL_FILE_SINK(const CURL_EASY& easy, const std::string& path, curl_write_callback write);
    CURL_FILE_SINK(const CURL_FILE_SINK&) = delete;
    CURL_FILE_SINK& operator=(const CURL_FILE_SINK&) = delete;

    // Open, and locked against every other transfer into the same file, which fails at once rather than waits.
    bool is_open() const { return m_file != nullptr; }
    // Why it is not, with the system's reason.
    std::string open_failure() const;
    int64_t start_position() const { return m_position; }
    // The file's size on disk; after a clean receive() the size that it left.
    int64_t file_size() const;

    // Runs the transfer and closes the file.
    VERDICT receive();

private:
    // "bytes first-last/total" or "bytes */total"; the total may be "*". Anything else leaves all three empty.
    struct CONTENT_RANGE {
        std::optional<int64_t> first;
        std::optional<int64_t> last;
        std::optional<int64_t> total;
    };
    // What the headers of the answer being received say. Trailers and the headers of a tunnel are not among them.
    struct ANSWER {
        long status = 0;
        bool headers_ended = false;
        bool body_started = false;
        std::optional<std::string> length_text;
        std::optional<std::string> range_text;
    };
    // What may become of the body, decided once the headers have ended.
    struct ADMISSION {
        bool write = false;
        std::optional<int64_t> limit;    // the most bytes that the body may bring
        std::optional<VERDICT> refusal;  // the body must not come at all

        static ADMISSION writing(std::optional<int64_t> limit) { return {true, limit, std::nullopt}; }
        static ADMISSION refused(int code, const char* reason) { return {false, std::nullopt, VERDICT{code, reason}}; }
    };
    struct CLOSE_FILE {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    static size_t on_header(char* data, size_t size, size_t count, void* self);
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    bool keep(char* data, size_t length);
    bool write_out(char* data, size_t length);
    void take_header(std::string_view line);
    static std::optional<CONTENT_RANGE> parse_range(std::string_view text);
    ADMISSION admit() const;
    VERDICT judge_completed_answer() const;

    const CURL_EASY& m_easy;
    std::string m_path;
    curl_write_callback m_write;
    std::unique_ptr<char[]> m_buffer;  // bytes not yet handed to the stream, from the first write
    size_t m_buffer_size = 0;
    size_t m_buffered = 0;
    OSI_LOCK_DESCRIPTOR m_lock;  // while it is open, no other transfer writes the file; it outlives the stream
    std::unique_ptr<std::FILE, CLOSE_FILE> m_file;
    int64_t m_position = 0;
    int64_t m_received = 0;
    int m_open_error = 0;
    std::string m_kind_refused;  // the kind of file that a download does not write, if that was the reason
    int m_write_error = 0;
    std::optional<int64_t> m_size_written;  // once the file is closed after a clean transfer
    ANSWER m_answer;
    ADMISSION m_admission;
    std::optional<VERDICT> m_refusal;  // why the transfer was stopped
};
