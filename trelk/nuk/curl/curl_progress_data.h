#pragma once

#include <cstdint>

// The state of one download. The caller owns it and keeps it alive until the transfer has ended.
struct CURL_PROGRESS_DATA {
    // The caller's own: its transfer callback fills them, on a worker thread. Share them through std::atomic_ref.
    int64_t total_bytes = 0;
    int64_t downloaded_bytes = 0;
    int64_t reported_bytes = 0;

    // Written at the end of the transfer and safe to read once downloads_complete() is true.
    // The codes stay as they were when the destination cannot be opened, and the text says why.
    int32_t curl_code = -1;           // libcurl's result: 0 for a transfer that ended well, or CURL_NOT_LOADED
    int32_t http_code = -1;           // the status, also of a transfer that then broke off
    int32_t proxy_connect_code = -1;  // the proxy's status for a tunnel
    int32_t proxy_error = -1;         // libcurl's proxy error
    char error_text[256] = {};
};

// Gets the file's record, or null, and libcurl's counts, which on a resume cover only the bytes that were missing.
// Any result but 0 aborts the transfer with code 42.
using CURL_TRANSFER_CALLBACK = int (*)(void* record, int64_t download_total, int64_t downloaded, int64_t upload_total,
                                       int64_t uploaded);
