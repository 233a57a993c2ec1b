#pragma once

#define CURL_DISABLE_DEPRECATION  // of the form option
#include <curl/curl.h>

#include <climits>
#include <optional>
#include <string>
#include <type_traits>

#include "trelk/nuk/curl/curl_drl_manager.h"

// libcurl rejects longer time-outs.
inline constexpr long CURL_MAX_TIMEOUT_SECONDS = INT_MAX / 1000;

// A libcurl handle seen through a connection's binding. It does not own the handle.
class CURL_EASY {
public:
    CURL_EASY(const CURL_DRL_MANAGER& binding, void* handle) : m_binding(binding), m_handle(handle) {}

    void* handle() const { return m_handle; }

    void set_number(CURLoption option, long value) const { m_binding.easy_setopt(m_handle, option, value); }
    void set_size(CURLoption option, int64_t value) const { m_binding.easy_setopt_ll(m_handle, option, value); }
    void set_pointer(CURLoption option, const void* value) const { m_binding.easy_setopt_ptr(m_handle, option, value); }
    void set_text(CURLoption option, const std::string& value) const {
        m_binding.easy_setopt_str(m_handle, option, value.c_str());
    }
    template <typename FUNCTION>
    void set_function(CURLoption option, FUNCTION* value) const {
        set_pointer(option, reinterpret_cast<const void*>(value));
    }

    void follow_redirects() const {
        constexpr long MAX_REDIRECTS = 50;
        set_number(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        set_number(CURLOPT_FOLLOWLOCATION, 1);
    }

    int perform() const { return m_binding.easy_perform(m_handle); }

    // For the questions that libcurl answers with a long or a curl_off_t.
    std::optional<long> ask(CURLINFO question) const {
        static_assert(std::is_same_v<long, curl_off_t>);
        long answer = 0;
        return m_binding.easy_getinfo(m_handle, question, &answer) == CURLE_OK ? std::optional(answer) : std::nullopt;
    }
    long status() const { return ask(CURLINFO_RESPONSE_CODE).value_or(-1); }

protected:
    const CURL_DRL_MANAGER& m_binding;
    void* m_handle;
};

// A new handle for one transfer.
class CURL_OWNED_EASY : public CURL_EASY {
public:
    explicit CURL_OWNED_EASY(const CURL_DRL_MANAGER& binding) : CURL_EASY(binding, binding.easy_init()) {}
    ~CURL_OWNED_EASY() { m_binding.easy_cleanup(m_handle); }
    CURL_OWNED_EASY(const CURL_OWNED_EASY&) = delete;
    CURL_OWNED_EASY& operator=(const CURL_OWNED_EASY&) = delete;
};
