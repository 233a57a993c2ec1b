#include "trelk/nuk/curl/curl_async_connection.h"

#include "trelk/nuk/curl/internal/curl_check.h"

CURL_ASYNC_CONNECTION::~CURL_ASYNC_CONNECTION() {
    wait_for_worker();
}

bool CURL_ASYNC_CONNECTION::is_complete() const {
    return m_worker == nullptr || thr_thread_is_running(m_worker) == 0;
}

void CURL_ASYNC_CONNECTION::wait_for_worker() {
    if (m_worker != nullptr) {
        thr_thread_wait(m_worker);
        m_worker = nullptr;
    }
}

CURL_BASE_CONNECTION::RESULT CURL_ASYNC_CONNECTION::request(HTTP_METHOD method, const char* resource,
                                                            const std::string& data) {
    CURL_CHECK(resource != NULL);
    wait_for_worker();
    m_method = method;
    m_resource = resource;
    m_data = data;
    m_pending_extras = take_extras();
    m_worker = get_free_thread();
    return {0, resource};
}

THR_THREAD_ID CURL_ASYNC_CONNECTION::get_free_thread() {
    return thr_thread_create(request_wrap, this);
}

void* CURL_ASYNC_CONNECTION::request_wrap(void* connection) {
    static_cast<CURL_ASYNC_CONNECTION*>(connection)->do_request();
    return nullptr;
}

bool CURL_ASYNC_CONNECTION::do_request() {
    m_result = perform(m_method, m_resource.c_str(), m_data, m_pending_extras);
    if (m_callback != nullptr) {
        m_callback(this);
    }
    reset();
    return true;
}

void CURL_ASYNC_CONNECTION::reset() {
    m_method = GET;
    m_resource.clear();
    m_data.clear();
    m_pending_extras = {};
}
