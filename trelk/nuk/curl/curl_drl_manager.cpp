#include "trelk/nuk/curl/curl_drl_manager.h"

#include "trelk/nuk/curl/curl_drl/curl_drl.h"
#include "trelk/nuk/curl/internal/curl_check.h"
#include "trelk/nuk/thr/thr_drl.h"

namespace {

template <typename FUNCTION>
FUNCTION* find(THR_DRL_HANDLE library, const char* name) {
    void* address = thr_drl_find_function(library, name);
    CURL_CHECK_TEXT(address != nullptr, thr_drl_get_error());
    return reinterpret_cast<FUNCTION*>(address);
}

}  // namespace

// The library is never unloaded, so each address is looked up once in a process.
#define CURL_CALL(name)                                                       \
    [this] {                                                                  \
        static auto* const function = find<decltype(name)>(m_library, #name); \
        return function;                                                      \
    }()

CURL_DRL_MANAGER::CURL_DRL_MANAGER()
    : m_library(thr_drl_load("nuk_curl_drl")),
      m_loaded(m_library != 0),
      m_load_error(m_loaded ? "" : thr_drl_get_error()) {}

void* CURL_DRL_MANAGER::easy_init() const {
    return m_loaded ? CURL_CALL(curl_drl_easy_init)() : nullptr;
}

void* CURL_DRL_MANAGER::easy_init_nocleanup() const {
    return m_loaded ? CURL_CALL(curl_drl_easy_init_nocleanup)() : nullptr;
}

void CURL_DRL_MANAGER::easy_cleanup(void* curl) const {
    if (m_loaded) {
        CURL_CALL(curl_drl_easy_cleanup)(curl);
    }
}

int CURL_DRL_MANAGER::easy_perform(void* curl) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_perform)(curl) : CURL_NOT_LOADED;
}

int CURL_DRL_MANAGER::easy_getinfo(void* curl, int info, void* answer) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_getinfo)(curl, info, answer) : CURL_NOT_LOADED;
}

int CURL_DRL_MANAGER::easy_setopt(void* curl, int option, long value) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_setopt)(curl, option, value) : 0;
}

int CURL_DRL_MANAGER::easy_setopt_ll(void* curl, int option, int64_t value) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_setopt_ll)(curl, option, value) : 0;
}

int CURL_DRL_MANAGER::easy_setopt_ptr(void* curl, int option, const void* value) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_setopt_ptr)(curl, option, value) : 0;
}

int CURL_DRL_MANAGER::easy_setopt_str(void* curl, int option, const char* value) const {
    return m_loaded ? CURL_CALL(curl_drl_easy_setopt_str)(curl, option, value) : 0;
}

char* CURL_DRL_MANAGER::escape(const char* text, int length) const {
    return m_loaded ? CURL_CALL(curl_drl_escape)(text, length) : nullptr;
}

void CURL_DRL_MANAGER::free(void* memory) const {
    if (m_loaded) {
        CURL_CALL(curl_drl_free)(memory);
    }
}

curl_slist* CURL_DRL_MANAGER::slist_append(curl_slist* list, const char* text) const {
    return m_loaded ? CURL_CALL(curl_drl_slist_append)(list, text) : nullptr;
}

void CURL_DRL_MANAGER::slist_free_all(curl_slist* list) const {
    if (m_loaded) {
        CURL_CALL(curl_drl_slist_free_all)(list);
    }
}

curl_httppost* CURL_DRL_MANAGER::makeform(const char* file, const char* name) const {
    return m_loaded ? CURL_CALL(curl_drl_makeform)(file, name) : nullptr;
}

void CURL_DRL_MANAGER::formfree(curl_httppost* form) const {
    if (m_loaded) {
        CURL_CALL(curl_drl_formfree)(form);
    }
}

curl_version_info_data* CURL_DRL_MANAGER::version_info(int age) const {
    return m_loaded ? CURL_CALL(curl_drl_version_info)(age) : nullptr;
}
