// libcurl behind plain C functions, which the HTTP client looks up by name. Only this library links libcurl, so a
// program without it still starts. Unless noted, each function forwards to libcurl's function of the like name.
#pragma once

#include <cstdint>

#include "trelk/nuk/curl/curl_drl/curl_drl_export.h"

struct curl_httppost;
struct curl_slist;
struct curl_version_info_data;

extern "C" {

CURL_DRL_EXPORT void* curl_drl_easy_init();

// A handle that is kept for the life of the process; the caller never cleans it up.
CURL_DRL_EXPORT void* curl_drl_easy_init_nocleanup();

CURL_DRL_EXPORT void curl_drl_easy_cleanup(void* curl);
CURL_DRL_EXPORT int curl_drl_easy_perform(void* curl);
CURL_DRL_EXPORT int curl_drl_easy_getinfo(void* curl, int info, void* answer);

// These return 0. An option that libcurl rejects ends the process at once, with exit code 255.
CURL_DRL_EXPORT int curl_drl_easy_setopt(void* curl, int tag, long longval);
CURL_DRL_EXPORT int curl_drl_easy_setopt_ll(void* curl, int tag, int64_t longval);
CURL_DRL_EXPORT int curl_drl_easy_setopt_ptr(void* curl, int tag, const void* ptr);
CURL_DRL_EXPORT int curl_drl_easy_setopt_str(void* curl, int tag, const char* strval);

// The result goes to curl_drl_free.
CURL_DRL_EXPORT char* curl_drl_escape(const char* text, int length);
CURL_DRL_EXPORT void curl_drl_free(void* memory);

CURL_DRL_EXPORT curl_slist* curl_drl_slist_append(curl_slist* list, const char* text);
CURL_DRL_EXPORT void curl_drl_slist_free_all(curl_slist* list);

// A form of two parts, both called `name`: the file's content, then its path. The result goes to curl_drl_formfree.
CURL_DRL_EXPORT curl_httppost* curl_drl_makeform(const char* file, const char* name);
CURL_DRL_EXPORT void curl_drl_formfree(curl_httppost* form);

CURL_DRL_EXPORT curl_version_info_data* curl_drl_version_info(int age);
}
