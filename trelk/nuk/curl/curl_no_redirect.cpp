#include "trelk/nuk/curl/curl_no_redirect.h"

#include "trelk/nuk/curl/internal/curl_debug.h"
#include "trelk/nuk/curl/internal/curl_easy.h"

CURL_BASE_CONNECTION::RESULT CURL_NO_REDIRECT::request_redirect_url(const std::string& url) {
    disable_without_ca_bundle();
    const CURL_OWNED_EASY easy(binding());
    prepare_handle(easy.handle(), default_ca_bundle());

    std::string body;
    easy.set_number(CURLOPT_HTTPGET, 1);
    easy.set_text(CURLOPT_URL, get_full_url_path(url.c_str()));
    easy.set_function(CURLOPT_WRITEFUNCTION, save_data_wrap);
    easy.set_pointer(CURLOPT_WRITEDATA, &body);

    if (const int code = easy.perform(); code != CURLE_OK) {
        curl_debug("curl perform failed: CURLcode = %d", code);
        logger().info("curl perform failed: CURLcode = %d", code);
        return {-1, body};
    }
    return {easy.status(), body};
}
