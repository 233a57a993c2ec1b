#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "trelk/nuk/curl/internal/curl_easy.h"

inline constexpr long CURL_STATUS_OK = 200;
inline constexpr long CURL_STATUS_PARTIAL = 206;
inline constexpr long CURL_STATUS_BEYOND_THE_END = 416;

// Appends one transfer to a file, letting through only bytes that continue it, and judges whether it came out whole.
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

    bool is_open() const { return m_file != nullptr; }
    int64_t start_position() const { return m_position; }
    int64_t file_size() const;

    // Runs the transfer and closes the file.
    VERDICT receive();

private:
    // "bytes first-last/total", where either side may be "*".
    struct CONTENT_RANGE {
        std::optional<int64_t> first;
        std::optional<int64_t> total;
    };
    struct CLOSE_FILE {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    static size_t on_header(char* data, size_t size, size_t count, void* self);
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    bool continues_the_file() const;
    VERDICT judge_completed_answer() const;

    const CURL_EASY& m_easy;
    std::string m_path;
    curl_write_callback m_write;
    std::unique_ptr<char[]> m_buffer;
    std::unique_ptr<std::FILE, CLOSE_FILE> m_file;
    int64_t m_position = 0;
    int64_t m_received = 0;
    int m_write_error = 0;
    CONTENT_RANGE m_range;
};
