#pragma once

#include "trelk/nuk/curl/curl_connection.h"
#include "trelk/nuk/curl/curl_export.h"
#include "trelk/nuk/thr/thr_thread.h"

// A connection whose requests run on a thread of their own. Each request operation returns (0, resource) at once.
//
// Until is_complete() the connection belongs to that thread: change no header and read no result. Starting the next
// request, and destruction, wait for it. A derived class must be complete before its own members are destroyed.
class CURL_EXPORT CURL_ASYNC_CONNECTION : public CURL_BASE_CONNECTION {
public:
    // Called with the connection, on the worker thread, once the result is stored. It must not start a request.
    using COMPLETION_CALLBACK = void* (*)(void* connection);

    CURL_ASYNC_CONNECTION(const char* url, const CURL_PROXY_INFO& proxy, COMPLETION_CALLBACK callback, bool no_cleanup)
        : CURL_BASE_CONNECTION(url, proxy, false, CURL_DEFAULT_RETRY_COUNT, no_cleanup), m_callback(callback) {}
    CURL_ASYNC_CONNECTION(const char* url, const CURL_PROXY_INFO& proxy, bool no_cleanup)
        : CURL_ASYNC_CONNECTION(url, proxy, nullptr, no_cleanup) {}
    CURL_ASYNC_CONNECTION(const char* url, COMPLETION_CALLBACK callback, bool no_cleanup)
        : CURL_ASYNC_CONNECTION(url, CURL_PROXY_INFO(), callback, no_cleanup) {}
    CURL_ASYNC_CONNECTION(const char* url, bool no_cleanup)
        : CURL_ASYNC_CONNECTION(url, CURL_PROXY_INFO(), nullptr, no_cleanup) {}
    ~CURL_ASYNC_CONNECTION() override;

    // True also before the first request.
    bool is_complete() const;
    RESULT get_result() const { return m_result; }

    // The pending request's resource: for the callback, since it is empty afterwards.
    const std::string& get_resource() const { return m_resource; }

    // The worker's task. Always true.
    virtual bool do_request();

protected:
    RESULT request(HTTP_METHOD method, const char* resource, const std::string& data) override;

    // Starts a thread on request_wrap.
    virtual THR_THREAD_ID get_free_thread();
    static void* request_wrap(void* connection);
    void reset();

private:
    void wait_for_worker();

    THR_THREAD_ID m_worker = nullptr;
    COMPLETION_CALLBACK m_callback;
    HTTP_METHOD m_method = GET;
    std::string m_resource;
    std::string m_data;
    EXTRAS m_pending_extras;
    RESULT m_result;
};
