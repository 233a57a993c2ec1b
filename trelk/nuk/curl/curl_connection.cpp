// Set-up, headers, cookies and logging of CURL_BASE_CONNECTION. Its requests are in curl_connection_request.cpp.
#include "trelk/nuk/curl/curl_connection.h"

#include <cstdio>
#include <sstream>
#include <string_view>

#include "trelk/nuk/curl/internal/curl_check.h"
#include "trelk/nuk/curl/internal/curl_debug.h"
#include "trelk/nuk/curl/internal/curl_easy.h"
#include "trelk/nuk/curl/internal/curl_header_line.h"
#include "trelk/nuk/curl/internal/curl_secrets.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/machine/gen_machine.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/ktl/ktl_regexp.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

// The entry of the header table that holds the collected cookies, as "name=value; " each. It is never sent as such.
constexpr const char* COOKIE_ENTRY = "Set-Cookie";

std::string user_agent() {
    std::string platform;
    GEN_MACHINE_INFO::get_platform_name_with_arch(&platform);
    return "Brenvox " + ver_get_brief_full_version() + "/" + platform;
}

std::string escaped(const CURL_DRL_MANAGER& binding, const std::string& text) {
    char* copy = binding.escape(text.c_str(), static_cast<int>(text.size()));
    std::string result = copy != nullptr ? copy : "";
    binding.free(copy);
    return result;
}

// Prints what libcurl's verbose mode would, less the secrets.
int trace(void* /*handle*/, curl_infotype kind, char* data, size_t size, void* /*context*/) {
    if (kind == CURLINFO_TEXT || kind == CURLINFO_HEADER_IN || kind == CURLINFO_HEADER_OUT) {
        std::istringstream lines(std::string(data, size));
        for (std::string line; std::getline(lines, line);) {
            std::fprintf(stderr, "%c %s\n", "*<>"[kind], curl_mask_verbose_line(line).c_str());
        }
    }
    return 0;
}

void store_cookie(std::string& cookies, std::string_view header_value) {
    const std::string cookie(header_value.substr(0, header_value.find(';')));
    const size_t equals = cookie.find('=');
    if (equals == std::string::npos) {
        return;
    }
    if (const size_t old = ("; " + cookies).find("; " + cookie.substr(0, equals + 1)); old != std::string::npos) {
        cookies.replace(old, cookies.find(';', old) - old, cookie);
    } else {
        cookies += cookie + "; ";
    }
}

}  // namespace

CURL_BASE_CONNECTION::CURL_BASE_CONNECTION() : CURL_BASE_CONNECTION("", false, CURL_DEFAULT_RETRY_COUNT, true) {}

CURL_BASE_CONNECTION::CURL_BASE_CONNECTION(const char* url, bool verbose, int retry_count, bool no_cleanup)
    : CURL_BASE_CONNECTION(url, CURL_PROXY_INFO(), verbose, retry_count, no_cleanup) {}

CURL_BASE_CONNECTION::CURL_BASE_CONNECTION(const char* url, const CURL_PROXY_INFO& proxy, bool verbose, int retry_count,
                                           bool no_cleanup)
    : m_url(url != nullptr ? url : ""),
      m_proxy(proxy),
      m_verbose(verbose),
      m_retry_count(retry_count),
      m_no_cleanup(no_cleanup) {
    initialize();
}

CURL_BASE_CONNECTION::~CURL_BASE_CONNECTION() {
    if (!m_no_cleanup) {
        m_binding.easy_cleanup(m_handle);
    }
}

bool CURL_BASE_CONNECTION::initialize() {
    disable_without_ca_bundle();
    m_handle = m_no_cleanup ? m_binding.easy_init_nocleanup() : m_binding.easy_init();
    if (m_handle == nullptr) {
        m_binding.disable();
        return false;
    }
    prepare_handle(m_handle, default_ca_bundle());

    const CURL_EASY easy(m_binding, m_handle);
    easy.follow_redirects();
    easy.set_number(CURLOPT_POSTREDIR, CURL_REDIR_POST_ALL);
    easy.set_text(CURLOPT_USERAGENT, user_agent());
    easy.set_text(CURLOPT_COOKIEFILE, "");  // switches the cookie engine on without reading a file
    easy.set_text(CURLOPT_REFERER, curl_without_user_info(m_url));
    return true;
}

std::string CURL_BASE_CONNECTION::default_ca_bundle() {
    return gen_get_common_misc_fullpath() + "cacert.pem";
}

void CURL_BASE_CONNECTION::disable_without_ca_bundle() {
    const std::string bundle = default_ca_bundle();
    if (loaded() && !FIO_FILE_SYSTEM::is_regular_file(bundle)) {
        curl_debug("Disabling libcurl because %s is not found or missing", bundle.c_str());
        m_binding.disable();
    }
}

void CURL_BASE_CONNECTION::prepare_handle(void* handle, const std::string& ca_bundle) {
    const CURL_EASY easy(m_binding, handle);
    easy.set_number(CURLOPT_NOSIGNAL, 1);
    if (m_verbose) {
        easy.set_function(CURLOPT_DEBUGFUNCTION, trace);
        easy.set_number(CURLOPT_VERBOSE, 1);
    }
    set_proxy_opts(handle);
    easy.set_text(CURLOPT_CAINFO, ca_bundle);
    easy.set_pointer(CURLOPT_CAPATH, nullptr);  // the bundle alone decides
}

void CURL_BASE_CONNECTION::set_proxy_opts(void* handle) {
    const CURL_EASY easy(m_binding, handle);
    easy.set_pointer(CURLOPT_PROXYUSERPWD, nullptr);
    easy.set_number(CURLOPT_PROXYAUTH, CURLAUTH_NONE);
    if (m_proxy.get_proxy_host().empty()) {
        easy.set_text(CURLOPT_PROXY, "");  // nor one from the environment
        return;
    }
    const std::string& port = m_proxy.get_proxy_port();
    const std::string server = m_proxy.get_proxy_host() + (port.empty() ? "" : ':' + port);
    logger().info("PROXY: Using server %s", server.c_str());

    const std::string& user = m_proxy.get_proxy_username();
    const std::string& password = m_proxy.get_proxy_password();
    if (user.empty() || password.empty()) {
        easy.set_text(CURLOPT_PROXY, server);
        return;
    }
    logger().info("PROXY: Authenticating with user %s", user.c_str());
    easy.set_number(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    // Credentials in the proxy's address libcurl decodes once. Those that it is given apart it decodes anew for each
    // request of a transfer that is not tunnelled (after the answer 407, at a redirect), so a '%' would not survive.
    const std::string user_info = escaped(m_binding, user) + ':' + escaped(m_binding, password) + '@';
    const size_t scheme_end = server.find("://");
    const size_t host_start = scheme_end == std::string::npos ? 0 : scheme_end + 3;
    easy.set_text(CURLOPT_PROXY, std::string(server).insert(host_start, user_info));
}

void CURL_BASE_CONNECTION::get_curl_ssl_version(std::string& version, int age) const {
    version = "OpenSSL/1.1.1a";
    if (loaded()) {
        const curl_version_info_data* data = m_binding.version_info(age);
        CURL_CHECK(data != nullptr);
        version = data->ssl_version != nullptr ? data->ssl_version : "";
    }
}

bool CURL_BASE_CONNECTION::start_logging(const std::string& path) {
    if (m_logging_started || m_lent_logger != nullptr) {
        return false;
    }
    m_own_logger = CURL_LOGGER(path, CURL_LOGGER::LEVEL_INFO);
    m_logging_started = m_own_logger.open();
    return m_logging_started;
}

void CURL_BASE_CONNECTION::stop_logging() {
    m_own_logger.close();
    m_logging_started = false;
}

void CURL_BASE_CONNECTION::set_logger(CURL_LOGGER* logger) {
    stop_logging();
    m_lent_logger = logger;
}

std::string CURL_BASE_CONNECTION::get_full_url_path(const char* resource) const {
    const std::string_view text = resource;
    if (text.starts_with("http://") || text.starts_with("https://")) {
        return resource;
    }
    return m_url + (m_url.ends_with('/') || text.starts_with('/') ? "" : "/") + resource;
}

std::string CURL_BASE_CONNECTION::urlencode_map(const FIELDS& fields) const {
    std::string text;
    for (const auto& [name, value] : fields) {
        text += (text.empty() ? "" : "&") + escaped(m_binding, name) + '=' + escaped(m_binding, value);
    }
    return text;
}

bool CURL_BASE_CONNECTION::set_header(const std::string& name, const std::string& value) {
    // Either would end the line early, and what follows it would reach the server as a header of its own.
    const std::string_view breaks("\r\n\0", 3);
    if (name.empty() || name.find_first_of(breaks) != std::string::npos || name.find(':') != std::string::npos ||
        value.find_first_of(breaks) != std::string::npos) {
        curl_debug("refused a header that would not be one line");
        return false;
    }
    m_headers[name] = value;
    return true;
}

curl_slist* CURL_BASE_CONNECTION::set_curl_headers(curl_slist* list) {
    for (const auto& [name, value] : m_headers) {
        if (name != COOKIE_ENTRY) {
            list = m_binding.slist_append(list, (name + ": " + value).c_str());
        }
    }
    m_binding.easy_setopt_ptr(m_handle, CURLOPT_HTTPHEADER, list);
    return list;
}

void CURL_BASE_CONNECTION::save_cookies_from_headers(const char* headers) {
    logger().debug("cookies:\n");
    std::string& cookies = m_headers[COOKIE_ENTRY];
    std::istringstream lines(headers);
    for (std::string line; std::getline(lines, line);) {
        if (const std::optional<std::string> value = curl_header_value(line, "Set-Cookie")) {
            store_cookie(cookies, *value);
        }
    }
}

std::string CURL_BASE_CONNECTION::get_cookie_text() const {
    const auto entry = m_headers.find(COOKIE_ENTRY);
    return entry != m_headers.end() ? entry->second : std::string();
}

std::string CURL_BASE_CONNECTION::get_csrf_token() const {
    const std::string cookies = get_cookie_text();
    KTL_REGEXP token(R"(csrftoken=([\w\d]+);)", true);
    if (token.search(cookies) == KTL_REGEXP::not_found()) {
        return {};
    }
    const auto [begin, end] = token.group(1);
    return cookies.substr(begin, end - begin);
}

size_t CURL_BASE_CONNECTION::save_data(const char* data, size_t size, size_t count, std::string& text) {
    text.append(data, size * count);
    return size * count;
}

size_t CURL_BASE_CONNECTION::save_data_wrap(char* data, size_t size, size_t count, void* text) {
    return save_data(data, size, count, *static_cast<std::string*>(text));
}
