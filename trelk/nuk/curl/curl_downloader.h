#pragma once

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "trelk/nuk/curl/curl_connection.h"
#include "trelk/nuk/curl/curl_export.h"
#include "trelk/nuk/curl/curl_progress_data.h"
#include "trelk/nuk/thr/thr_std_mutex.h"
#include "trelk/nuk/thr/thr_thread.h"

// Whether a transfer that ended well with this status leaves a whole file: 200, 206, or 416 (nothing was missing).
CURL_EXPORT bool curl_status_means_whole(long status);

// Downloads files, several at a time, each resuming at the size that its destination already has.
//
//     CURL_DOWNLOADER downloader("https://example.org/files", false, 10);
//     downloader.add_file("a.bin", "downloads/a.bin", nullptr);
//     downloader.download_files(4, true);
//     const bool all_whole = downloader.downloads_status();
//
// Whatever the server or the disk does, a destination only ever receives the next bytes of its file. A file gets one
// transfer and no retry: to try again, add it again. A transfer locks its destination for its time: another one into
// the same file, of this process or another, fails at once and writes nothing. Only a digest can tell that a file
// changed on the server between two runs.
//
// One thread controls a downloader, and changes no header, logger or callback while workers run.
class CURL_EXPORT CURL_DOWNLOADER : public CURL_BASE_CONNECTION {
public:
    // The time-out is in seconds; 0 leaves libcurl's own.
    CURL_DOWNLOADER(const char* url, bool verbose, long connect_timeout)
        : CURL_DOWNLOADER(url, CURL_PROXY_INFO(), verbose, connect_timeout) {}
    CURL_DOWNLOADER(const char* url, const CURL_PROXY_INFO& proxy, bool verbose, long connect_timeout)
        : CURL_BASE_CONNECTION(url, proxy, verbose, CURL_DEFAULT_RETRY_COUNT, true),
          m_connect_timeout(connect_timeout) {}

    // Waits for the workers.
    ~CURL_DOWNLOADER() override;

    // The record may be null. It is filled only when a transfer callback is set.
    void add_file(const std::string& url, const std::string& destination, CURL_PROGRESS_DATA* record);

    void set_progress_callback(CURL_TRANSFER_CALLBACK callback) { m_callback = callback; }

    // Starts up to `count` workers, but no more than there are processors, which run until the queue is empty.
    void download_files(int count, bool wait);

    // Whether no worker, other than a calling one, is running. Any thread may ask.
    bool downloads_complete() const;

    // Logs the result of every queued file that has ended, and tells whether all of them are whole.
    bool downloads_status();

    // One transfer, on the calling thread. Returns the status (0 without an answer), or -1 when the destination cannot
    // be opened or a good answer went wrong, so curl_status_means_whole judges the result.
    // An empty or missing `ca_bundle` means the installation's. Without a record, but with a transfer callback, the
    // record last added under the same file name is used.
    long download_one_file(const std::string& url, const std::string& destination, const std::string& ca_bundle,
                           CURL_PROGRESS_DATA* record);

protected:
    // A worker's task.
    virtual void downloader();
    static void* downloader_wrap(void* self);

    // libcurl's write callback, for a FILE.
    static size_t write_data(const char* data, size_t size, size_t count, std::FILE* file);
    static size_t write_data_wrap(char* data, size_t size, size_t count, void* file);

private:
    struct QUEUED_FILE {
        std::string url;
        std::string destination;
        CURL_PROGRESS_DATA* record;
    };

    bool take_next(QUEUED_FILE& file, std::optional<long> result_of_file);
    void wait_for_workers();
    long transfer(const QUEUED_FILE& file, const std::string& ca_bundle);
    void prepare_download(void* handle, const std::string& full_url, const std::string& ca_bundle,
                          CURL_PROGRESS_DATA* record);
    const std::string& checked_default_ca_bundle();

    THR_STD_MUTEX m_mutex;
    std::deque<QUEUED_FILE> m_queue BRENVOX_GUARDED_BY(m_mutex);
    std::vector<std::pair<std::string, long>> m_results BRENVOX_GUARDED_BY(m_mutex);
    std::map<std::string, CURL_PROGRESS_DATA*> m_records_by_name BRENVOX_GUARDED_BY(m_mutex);

    std::vector<THR_THREAD_ID> m_workers;
    std::atomic<int> m_running_workers = 0;
    CURL_TRANSFER_CALLBACK m_callback = nullptr;
    long m_connect_timeout;
    std::once_flag m_default_ca_bundle_found;
    std::string m_default_ca_bundle;  // set once, under the flag
};
