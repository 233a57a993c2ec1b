#pragma once

#include "trelk/nuk/curl/curl_connection.h"
#include "trelk/nuk/curl/curl_export.h"

// A connection that can also ask for a URL without following its redirect.
class CURL_EXPORT CURL_NO_REDIRECT : public CURL_BASE_CONNECTION {
public:
    CURL_NO_REDIRECT(const char* url, bool verbose) : CURL_NO_REDIRECT(url, CURL_PROXY_INFO(), verbose) {}
    CURL_NO_REDIRECT(const char* url, const CURL_PROXY_INFO& proxy, bool verbose)
        : CURL_BASE_CONNECTION(url, proxy, verbose, CURL_DEFAULT_RETRY_COUNT, true) {}

    // One GET, without the connection's headers and cookies. Gives the status and body of that very answer, or -1 and
    // what had arrived when the transfer fails.
    RESULT request_redirect_url(const std::string& url);
};
