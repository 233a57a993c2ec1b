#include "trelk/nuk/curl/curl_downloader.h"

#include <algorithm>

#include "trelk/nuk/curl/internal/curl_debug.h"
#include "trelk/nuk/curl/internal/curl_easy.h"
#include "trelk/nuk/curl/internal/curl_file_sink.h"
#include "trelk/nuk/curl/internal/curl_secrets.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/machine/gen_machine.h"

namespace {

// The downloader for which the calling thread works.
thread_local const CURL_DOWNLOADER* t_employer = nullptr;

std::string file_name_of(const std::string& url) {
    return url.substr(url.rfind('/') + 1);
}

long long number_of(THR_THREAD_ID thread) {
    return reinterpret_cast<intptr_t>(thread);
}

void fill_record(CURL_PROGRESS_DATA& record, const CURL_EASY& easy, const CURL_FILE_SINK::VERDICT& verdict) {
    record.curl_code = verdict.code;
    record.http_code = static_cast<int32_t>(easy.status());
    record.proxy_connect_code =
        static_cast<int32_t>(easy.ask(CURLINFO_HTTP_CONNECTCODE).value_or(record.proxy_connect_code));
    record.proxy_error = static_cast<int32_t>(easy.ask(CURLINFO_PROXY_ERROR).value_or(record.proxy_error));
    record.error_text[verdict.reason.copy(record.error_text, sizeof record.error_text - 1)] = '\0';
}

}  // namespace

bool curl_status_means_whole(long status) {
    return status == CURL_STATUS_OK || status == CURL_STATUS_PARTIAL || status == CURL_STATUS_BEYOND_THE_END;
}

CURL_DOWNLOADER::~CURL_DOWNLOADER() {
    wait_for_workers();
}

void CURL_DOWNLOADER::add_file(const std::string& url, const std::string& destination, CURL_PROGRESS_DATA* record) {
    const THR_STD_LOCK lock(m_mutex);
    m_queue.push_back({url, destination, record});
    if (record != nullptr) {
        m_records_by_name[file_name_of(url)] = record;
    }
}

void CURL_DOWNLOADER::download_files(int count, bool wait) {
    if (m_running_workers == 0) {
        wait_for_workers();  // those of an earlier run still hold their stacks
    }
    count = std::clamp(count, 0, std::max(GEN_MACHINE_INFO::get_logical_cpu_count(), 1));
    {
        const THR_STD_LOCK lock(m_mutex);
        m_results.reserve(m_results.size() + m_queue.size());  // no worker copies the list while others wait
    }
    m_running_workers += count;
    for (int i = 0; i < count; ++i) {
        m_workers.push_back(thr_thread_create(downloader_wrap, this));
    }
    curl_debug("Created %d downloader threads", count);
    if (wait) {
        wait_for_workers();
    }
}

void CURL_DOWNLOADER::wait_for_workers() {
    for (const THR_THREAD_ID worker : std::exchange(m_workers, {})) {
        curl_debug("Waiting for downloader thread %lld to finish", number_of(worker));
        thr_thread_wait(worker);
    }
}

bool CURL_DOWNLOADER::downloads_complete() const {
    return m_running_workers == (t_employer == this ? 1 : 0);
}

bool CURL_DOWNLOADER::downloads_status() {
    const THR_STD_LOCK lock(m_mutex);
    bool all_whole = true;
    for (const auto& [url, result] : m_results) {
        if (curl_status_means_whole(result)) {
            logger().info("%s : download successful, statusCode: %ld\n", url.c_str(), result);
        } else {
            logger().info("%s : download failed, errorCode: %ld\n", url.c_str(), result);
            all_whole = false;
        }
    }
    return all_whole;
}

void* CURL_DOWNLOADER::downloader_wrap(void* self) {
    auto* employer = static_cast<CURL_DOWNLOADER*>(self);
    t_employer = employer;
    employer->downloader();
    --employer->m_running_workers;
    return nullptr;
}

void CURL_DOWNLOADER::downloader() {
    QUEUED_FILE file{};
    for (std::optional<long> result; take_next(file, result);) {
        if (m_callback == nullptr) {
            file.record = nullptr;
        }
        result = transfer(file, {});
    }
}

// One lock a file for the worker: the result of the file just done goes in as the next file comes out.
bool CURL_DOWNLOADER::take_next(QUEUED_FILE& file, std::optional<long> result_of_file) {
    const THR_STD_LOCK lock(m_mutex);
    if (result_of_file) {
        m_results.emplace_back(std::move(file.url), *result_of_file);
    }
    if (m_queue.empty()) {
        return false;
    }
    file = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

long CURL_DOWNLOADER::download_one_file(const std::string& url, const std::string& destination,
                                        const std::string& ca_bundle, CURL_PROGRESS_DATA* record) {
    if (record == nullptr && m_callback != nullptr) {
        const THR_STD_LOCK lock(m_mutex);
        const auto added = m_records_by_name.find(file_name_of(url));
        record = added != m_records_by_name.end() ? added->second : nullptr;
    }
    return transfer({url, destination, record}, ca_bundle);
}

void CURL_DOWNLOADER::prepare_download(void* handle, const std::string& full_url, const std::string& ca_bundle,
                                       CURL_PROGRESS_DATA* record) {
    if (!ca_bundle.empty() && FIO_FILE_SYSTEM::is_regular_file(ca_bundle)) {
        prepare_handle(handle, ca_bundle);
    } else {
        prepare_handle(handle, checked_default_ca_bundle());
    }

    const CURL_EASY easy(binding(), handle);
    easy.follow_redirects();
    easy.set_number(CURLOPT_HTTPGET, 1);
    easy.set_text(CURLOPT_URL, full_url);
    easy.set_text(CURLOPT_REFERER, curl_without_user_info(full_url));
    easy.set_text(CURLOPT_COOKIEFILE, "");
    if (const std::string cookies = get_cookie_text(); !cookies.empty()) {
        easy.set_text(CURLOPT_COOKIE, cookies);
    }
    if (m_connect_timeout > 0) {
        easy.set_number(CURLOPT_CONNECTTIMEOUT, std::min(m_connect_timeout, CURL_MAX_TIMEOUT_SECONDS));
    }
    if (m_callback != nullptr) {
        easy.set_number(CURLOPT_NOPROGRESS, 0);
        easy.set_function(CURLOPT_XFERINFOFUNCTION, m_callback);
        easy.set_pointer(CURLOPT_XFERINFODATA, record);
    }
}

// Looked up and checked once for the downloader's life rather than once a file: a small file costs few system calls
// beside it.
const std::string& CURL_DOWNLOADER::checked_default_ca_bundle() {
    std::call_once(m_default_ca_bundle_found, [this] {
        m_default_ca_bundle = default_ca_bundle();
        if (!FIO_FILE_SYSTEM::is_regular_file(m_default_ca_bundle)) {
            // Verification stays on, so that an https transfer fails.
            curl_debug("could not find CA info file; cannot verify SSL peer");
        }
    });
    return m_default_ca_bundle;
}

long CURL_DOWNLOADER::transfer(const QUEUED_FILE& file, const std::string& ca_bundle) {
    const std::string full_url = get_full_url_path(file.url.c_str());
    const CURL_OWNED_EASY easy(binding());
    prepare_download(easy.handle(), full_url, ca_bundle, file.record);

    const char* destination = file.destination.c_str();
    CURL_FILE_SINK sink(easy, file.destination, write_data_wrap);
    if (!sink.is_open()) {
        curl_debug("could not open %s", destination);
        // The codes stay as the caller set them; the text says why nothing was fetched.
        if (file.record != nullptr) {
            const std::string reason = sink.open_failure();
            file.record->error_text[reason.copy(file.record->error_text, sizeof file.record->error_text - 1)] = '\0';
        }
        logger().info("%s", sink.open_failure().c_str());
        return -1;
    }

    const long long thread = number_of(thr_thread_self());
    // The name is made only for a log that takes it, and both lines follow that one answer: a log opened meanwhile
    // must not get them without the name.
    const bool logs_name = logger().writes(CURL_LOGGER::LEVEL_INFO);
    const std::string name = logs_name ? file_name_of(curl_mask_passwords(file.url)) : std::string();
    if (logs_name) {
        logger().info("File: %s resume position: %lld\n", name.c_str(), static_cast<long long>(sink.start_position()));
    }
    curl_debug("[%lld] GET %s", thread, full_url.c_str());
    if (logs_name) {
        logger().info("GET %s", name.c_str());
    }

    const CURL_FILE_SINK::VERDICT verdict = sink.receive();
    if (verdict.code != CURLE_OK) {
        if (!verdict.reason.empty()) {
            logger().info("CURLcode = %d Error: %s", verdict.code, verdict.reason.c_str());
        }
        curl_debug("curl perform failed: CURLcode = %d", verdict.code);
        logger().info("curl perform failed: CURLcode = %d", verdict.code);
    }
    if (file.record != nullptr) {
        fill_record(*file.record, easy, verdict);
    }

    const long status = easy.status();
    const long long size = sink.file_size();
    curl_debug("[%lld] Downloaded %s, %lld bytes (status: %ld)", thread, destination, size, status);
    logger().info("Downloaded %s, %lld bytes (status: %ld)", destination, size, status);
    return verdict.code != CURLE_OK && curl_status_means_whole(status) ? -1 : status;
}

size_t CURL_DOWNLOADER::write_data(const char* data, size_t size, size_t count, std::FILE* file) {
    return std::fwrite(data, size, count, file);
}

size_t CURL_DOWNLOADER::write_data_wrap(char* data, size_t size, size_t count, void* file) {
    return write_data(data, size, count, static_cast<std::FILE*>(file));
}
