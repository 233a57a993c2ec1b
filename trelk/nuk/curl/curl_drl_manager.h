#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/curl/curl_export.h"

struct curl_httppost;
struct curl_slist;
struct curl_version_info_data;

// The result code of every transfer and query when libcurl is not loaded.
inline constexpr int CURL_NOT_LOADED = 100;

// Loads nuk_curl_drl, for good, and forwards to the functions of curl_drl/curl_drl.h. When it is not loaded they do
// nothing and give CURL_NOT_LOADED or null. A function missing from a loaded library is an internal error.
class CURL_EXPORT CURL_DRL_MANAGER {
public:
    CURL_DRL_MANAGER();

    bool loaded() const { return m_loaded; }
    const std::string& get_load_error() const { return m_load_error; }

    // From now on behaves as not loaded, without a load error.
    void disable() { m_loaded = false; }

    void* easy_init() const;
    void* easy_init_nocleanup() const;
    void easy_cleanup(void* curl) const;
    int easy_perform(void* curl) const;
    int easy_getinfo(void* curl, int info, void* answer) const;
    int easy_setopt(void* curl, int option, long value) const;
    int easy_setopt_ll(void* curl, int option, int64_t value) const;
    int easy_setopt_ptr(void* curl, int option, const void* value) const;
    int easy_setopt_str(void* curl, int option, const char* value) const;
    char* escape(const char* text, int length) const;
    void free(void* memory) const;
    curl_slist* slist_append(curl_slist* list, const char* text) const;
    void slist_free_all(curl_slist* list) const;
    curl_httppost* makeform(const char* file, const char* name) const;
    void formfree(curl_httppost* form) const;
    curl_version_info_data* version_info(int age) const;

private:
    uint64_t m_library;
    bool m_loaded;
    std::string m_load_error;
};
