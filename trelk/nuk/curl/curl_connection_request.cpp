// The requests of CURL_BASE_CONNECTION.
#include <fmt/core.h>

#include <algorithm>
#include <climits>
#include <random>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/curl/curl_connection.h"
#include "trelk/nuk/curl/internal/curl_check.h"
#include "trelk/nuk/curl/internal/curl_debug.h"
#include "trelk/nuk/curl/internal/curl_easy.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/time/gen_time_text.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

using RESULT = CURL_BASE_CONNECTION::RESULT;

// By HTTP_METHOD.
constexpr const char* METHOD_NAMES[] = {"GET", "PUT", "POST", "DELETE", "PATCH", "<http>"};

bool carries_data(CURL_BASE_CONNECTION::HTTP_METHOD method) {
    using enum CURL_BASE_CONNECTION::HTTP_METHOD;
    return method == PUT || method == POST || method == PATCH;
}

bool is_worth_retrying(long status) {
    constexpr long STATUSES[] = {408, 429, 500, 502, 503, 504};
    return std::ranges::count(STATUSES, status) != 0;
}

// A value that libcurl would reject, and so end the process, counts as not set.
int seconds_setting(const char* name, int default_seconds) {
    const int seconds = cfg_get_int_value(name, default_seconds);
    return seconds >= 0 && seconds <= CURL_MAX_TIMEOUT_SECONDS ? seconds : default_seconds;
}

// libcurl opens the file only while it sends the form, and sends a directory or a pipe as an empty part.
bool is_readable_regular_file(const std::string& path) {
    return FIO_FILE_SYSTEM::is_regular_file(path) &&
           OSI_DESCRIPTOR(osi_open(path.c_str(), OSI_O_RDONLY | OSI_O_NOINHERIT, 0));
}

std::string time_text() {
    std::string text;
    gen_format_current_date_and_time(&text, "%m/%d/%Y %H:%M:%S");
    return text;
}

// The growing waits between attempts. The seed is fixed, so every request waits the same.
class BACKOFF {
public:
    int next_milliseconds() {
        m_factor = std::min<int64_t>(2 * m_factor, INT_MAX);
        return static_cast<int>(std::min<int64_t>(250 * (draw_1_to_100() + 2 * m_factor), INT_MAX));
    }

private:
    // Spelled out, because the standard distributions may draw differently from one library to the next.
    int64_t draw_1_to_100() {
        __extension__ unsigned __int128 product = 0;
        do {
            product = m_engine();
            product *= 100;
        } while (static_cast<uint64_t>(product) < 16);
        return 1 + static_cast<int64_t>(product >> 64);
    }

    std::mt19937_64 m_engine{519758};
    int64_t m_factor = 2;
};

}  // namespace

// Sets the options of one request on the connection's handle, and takes them back on every way out.
class CURL_BASE_CONNECTION::REQUEST_SCOPE {
public:
    REQUEST_SCOPE(CURL_BASE_CONNECTION& connection, HTTP_METHOD method, const std::string& data, const EXTRAS& extras)
        : m_binding(connection.m_binding),
          m_easy(m_binding, connection.m_handle),
          m_headers(connection.set_curl_headers(nullptr)) {
        m_easy.set_number(CURLOPT_CONNECTTIMEOUT, seconds_setting("curl_connection_timeout", 30));
        m_easy.set_number(CURLOPT_TIMEOUT, extras.fast_timeout ? seconds_setting("curl_timeout", 10) : 0);
        if (method == UPLOAD) {
            m_form = m_binding.makeform(extras.upload_file.c_str(), extras.upload_field.c_str());
            m_easy.set_pointer(CURLOPT_HTTPPOST, m_form);
        } else if (carries_data(method)) {
            m_easy.set_size(CURLOPT_POSTFIELDSIZE_LARGE, std::ssize(data));
            m_easy.set_pointer(CURLOPT_POSTFIELDS, data.data());
        } else {
            m_easy.set_number(CURLOPT_HTTPGET, 1);
        }
        if (method == PUT || method == PATCH || method == DELETE) {
            m_easy.set_text(CURLOPT_CUSTOMREQUEST, METHOD_NAMES[method]);
        }
    }

    ~REQUEST_SCOPE() {
        for (const CURLoption option :
             {CURLOPT_HTTPHEADER, CURLOPT_CUSTOMREQUEST, CURLOPT_POSTFIELDS, CURLOPT_HTTPPOST}) {
            m_easy.set_pointer(option, nullptr);
        }
        m_easy.set_size(CURLOPT_POSTFIELDSIZE_LARGE, -1);
        m_binding.formfree(m_form);
        m_binding.slist_free_all(m_headers);
    }

    REQUEST_SCOPE(const REQUEST_SCOPE&) = delete;
    REQUEST_SCOPE& operator=(const REQUEST_SCOPE&) = delete;

private:
    const CURL_DRL_MANAGER& m_binding;
    CURL_EASY m_easy;
    curl_slist* m_headers;
    curl_httppost* m_form = nullptr;
};

RESULT CURL_BASE_CONNECTION::request_get(const char* resource) {
    return request(GET, resource, {});
}

RESULT CURL_BASE_CONNECTION::request_get_fast_timeout(const char* resource) {
    m_extras = {.fast_timeout = true};
    return request_get(resource);
}

RESULT CURL_BASE_CONNECTION::request_post(const char* resource, const std::string& data) {
    return request(POST, resource, data);
}

RESULT CURL_BASE_CONNECTION::request_post(const char* resource, const FIELDS& fields) {
    return request_post(resource, urlencode_map(fields));
}

RESULT CURL_BASE_CONNECTION::request_put(const char* resource, const std::string& data) {
    return request(PUT, resource, data);
}

RESULT CURL_BASE_CONNECTION::request_put(const char* resource, const FIELDS& fields) {
    return request_put(resource, urlencode_map(fields));
}

RESULT CURL_BASE_CONNECTION::request_put_fast_timeout(const char* resource, const std::string& data) {
    m_extras = {.fast_timeout = true};
    return request_put(resource, data);
}

RESULT CURL_BASE_CONNECTION::request_patch(const char* resource, const std::string& data) {
    return request(PATCH, resource, data);
}

RESULT CURL_BASE_CONNECTION::request_patch(const char* resource, const FIELDS& fields) {
    return request_patch(resource, urlencode_map(fields));
}

RESULT CURL_BASE_CONNECTION::request_delete(const char* resource) {
    return request(DELETE, resource, {});
}

RESULT CURL_BASE_CONNECTION::request_upload(const char* resource, const std::string& file,
                                            const std::string& field_name) {
    if (!is_readable_regular_file(file)) {
        return {-1, fmt::format("Local filename {} does not exist or is not accessible.", file)};
    }
    m_extras = {.upload_file = file, .upload_field = field_name};
    return request(UPLOAD, resource, {});
}

RESULT CURL_BASE_CONNECTION::request(HTTP_METHOD method, const char* resource, const std::string& data) {
    return perform(method, resource, data, take_extras());
}

void CURL_BASE_CONNECTION::wait_before_retry(int milliseconds) {
    thr_msleep(milliseconds);
}

RESULT CURL_BASE_CONNECTION::perform(HTTP_METHOD method, const char* resource, const std::string& data,
                                     const EXTRAS& extras) {
    CURL_CHECK(resource != NULL);
    const std::string url = get_full_url_path(resource);
    std::string body;
    std::string headers;
    const CURL_EASY easy(m_binding, m_handle);
    easy.set_text(CURLOPT_URL, url);
    easy.set_function(CURLOPT_WRITEFUNCTION, save_data_wrap);
    easy.set_pointer(CURLOPT_WRITEDATA, &body);
    easy.set_function(CURLOPT_HEADERFUNCTION, save_data_wrap);
    easy.set_pointer(CURLOPT_HEADERDATA, &headers);

    const REQUEST_SCOPE scope(*this, method, data, extras);
    log_request(method, url, data);
    return attempt_with_retries(body, headers);
}

void CURL_BASE_CONNECTION::log_request(HTTP_METHOD method, const std::string& url, const std::string& data) {
    static const bool show_requests = cfg_is_on("curl_show_requests");
    const std::string line = fmt::format("{} {} {}", time_text(), METHOD_NAMES[method], url);
    logger().info("%s", line.c_str());
    if (show_requests) {
        curl_debug("%s", line.c_str());
    }
    if (carries_data(method)) {
        logger().info("data:\n %s", data.c_str());
    }
}

// libcurl fills both texts.
RESULT CURL_BASE_CONNECTION::attempt_with_retries(std::string& body, const std::string& headers) {
    const CURL_EASY easy(m_binding, m_handle);
    const int attempts = cfg_get_int_value("curl_max_retries", m_retry_count);
    BACKOFF backoff;
    long status = loaded() ? 0 : -1;
    int code = CURLE_OK;

    for (int done = 0; done < attempts;) {
        if (done++ > 0) {
            const int wait = backoff.next_milliseconds();
            const std::string notice = fmt::format("Last attempt failed. Will wait {} ms before retry again.", wait);
            curl_debug("%s", notice.c_str());
            logger().warning("%s", notice.c_str());
            wait_before_retry(wait);
        }
        body.clear();
        code = easy.perform();
        status = easy.status();
        logger().info("status: %ld", status);
        curl_debug("curl result %d http code: %ld", code, status);
        if (code == CURLE_OK && !is_worth_retrying(status)) {
            break;
        }
        const std::string failure = fmt::format("[{}/{}] curl perform failed: CURLcode = {}", done, attempts, code);
        curl_debug("%s %s", time_text().c_str(), failure.c_str());
        logger().warning("%s", failure.c_str());
    }

    if (code != CURLE_OK) {
        return {status / 100 == 2 ? -1 : status, std::to_string(code)};
    }
    save_cookies_from_headers(headers.c_str());
    logger().info("status: %ld", status);
    return {status, std::move(body)};
}
