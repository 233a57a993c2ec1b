#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "trelk/nuk/curl/curl_drl_manager.h"
#include "trelk/nuk/curl/curl_export.h"
#include "trelk/nuk/curl/curl_logger.h"
#include "trelk/nuk/curl/curl_proxy_info.h"

// A connection to one web service. It follows redirects, keeps cookies and always verifies certificates.
//
//     CURL_BASE_CONNECTION service("https://example.org/api", false, 2, false);
//     const auto [status, body] = service.request_get("jobs/17");
//
// A request blocks. After a failure of libcurl, or the status 408, 429, 500, 502, 503 or 504, it waits some seconds and
// tries again, a POST too. One thread at a time uses a connection.
class CURL_EXPORT CURL_BASE_CONNECTION {
public:
    enum HTTP_METHOD { GET, PUT, POST, DELETE, PATCH, UPLOAD };

    // The HTTP status and the body. When the last attempt failed inside libcurl the text is its result code in decimal,
    // and the status 0 if no answer came, -1 if a successful one broke off or the connection is not loaded.
    using RESULT = std::pair<long, std::string>;
    using FIELDS = std::map<std::string, std::string>;

    // `retry_count` is the number of attempts. `verbose` traces to standard error, with credentials masked.
    // With `no_cleanup` the libcurl handle, and any socket that it keeps open, stays until the process ends.
    CURL_BASE_CONNECTION();
    CURL_BASE_CONNECTION(const char* url, bool verbose, int retry_count, bool no_cleanup);
    CURL_BASE_CONNECTION(const char* url, const CURL_PROXY_INFO& proxy, bool verbose, int retry_count, bool no_cleanup);
    virtual ~CURL_BASE_CONNECTION();
    CURL_BASE_CONNECTION(const CURL_BASE_CONNECTION&) = delete;
    CURL_BASE_CONNECTION& operator=(const CURL_BASE_CONNECTION&) = delete;

    // Without libcurl, or without common/misc/cacert.pem, nothing is ever sent. Only the former gives a load error.
    bool loaded() const { return m_binding.loaded(); }
    const std::string& get_load_error() const { return m_binding.get_load_error(); }

    // `age` is libcurl's CURLversion.
    void get_curl_ssl_version(std::string& version, int age) const;

    // Headers for every later request. Clearing them also forgets the collected cookie text.
    // Each is sent as one line: false, and the table unchanged, for an empty name, or for a name or value holding a
    // line break or a NUL byte, or a name holding a colon.
    bool set_header(const std::string& name, const std::string& value);
    void clear_headers() { m_headers.clear(); }

    // Logs to a file of the connection's own. False when it already logs, has a lent logger or cannot open the file.
    bool start_logging(const std::string& path);
    void stop_logging();

    // Lends a logger, which must outlive the connection.
    void set_logger(CURL_LOGGER* logger);

    // A resource is appended to the connection's URL, unless it begins with "http://" or "https://".
    // Fields are sent URL-encoded. The fast forms give each attempt the time of the setting curl_timeout.
    RESULT request_get(const char* resource);
    RESULT request_get_fast_timeout(const char* resource);
    RESULT request_post(const char* resource, const std::string& data);
    RESULT request_post(const char* resource, const FIELDS& fields);
    RESULT request_put(const char* resource, const std::string& data);
    RESULT request_put(const char* resource, const FIELDS& fields);
    RESULT request_put_fast_timeout(const char* resource, const std::string& data);
    RESULT request_patch(const char* resource, const std::string& data);
    RESULT request_patch(const char* resource, const FIELDS& fields);
    RESULT request_delete(const char* resource);

    // Posts a form with two parts called `field_name`: the file and its path. A missing file gives -1 and a reason.
    RESULT request_upload(const char* resource, const std::string& file, const std::string& field_name);

    std::string urlencode_map(const FIELDS& fields) const;

    // The value of the cookie "csrftoken"; empty before the server has set it.
    std::string get_csrf_token() const;

protected:
    // What a request operation asks for beyond the arguments of request().
    struct EXTRAS {
        bool fast_timeout = false;
        std::string upload_file{};
        std::string upload_field{};
    };

    // Every request operation ends here. It is perform() with take_extras().
    virtual RESULT request(HTTP_METHOD method, const char* resource, const std::string& data);
    virtual void wait_before_retry(int milliseconds);

    EXTRAS take_extras() { return std::exchange(m_extras, {}); }
    RESULT perform(HTTP_METHOD method, const char* resource, const std::string& data, const EXTRAS& extras);

    bool initialize();
    std::string get_full_url_path(const char* resource) const;

    // What every handle gets, the connection's and those made for one transfer: tracing, proxy and trust.
    void prepare_handle(void* handle, const std::string& ca_bundle);
    void set_proxy_opts(void* handle);

    // Appends the headers to the list, which may be null, and sets it on the connection's handle. The caller frees it.
    curl_slist* set_curl_headers(curl_slist* list);

    void save_cookies_from_headers(const char* headers);
    std::string get_cookie_text() const;

    static std::string default_ca_bundle();
    void disable_without_ca_bundle();

    // libcurl's write callback, for a std::string.
    static size_t save_data(const char* data, size_t size, size_t count, std::string& text);
    static size_t save_data_wrap(char* data, size_t size, size_t count, void* text);

    const CURL_DRL_MANAGER& binding() const { return m_binding; }
    CURL_LOGGER& logger() { return m_lent_logger != nullptr ? *m_lent_logger : m_own_logger; }

private:
    class REQUEST_SCOPE;

    void log_request(HTTP_METHOD method, const std::string& url, const std::string& data);
    RESULT attempt_with_retries(std::string& body, const std::string& headers);

    std::string m_url;
    CURL_PROXY_INFO m_proxy;
    CURL_DRL_MANAGER m_binding;
    void* m_handle = nullptr;
    bool m_verbose;
    FIELDS m_headers;
    CURL_LOGGER m_own_logger{""};
    bool m_logging_started = false;
    CURL_LOGGER* m_lent_logger = nullptr;
    int m_retry_count;
    bool m_no_cleanup;
    EXTRAS m_extras;
};

// The number of attempts of the connections whose constructors do not ask for one.
inline constexpr int CURL_DEFAULT_RETRY_COUNT = 2;
