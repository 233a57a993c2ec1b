#include "trelk/nuk/curl/curl_drl/curl_drl.h"

#define CURL_DISABLE_DEPRECATION  // of the form functions
#include <curl/curl.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/main_globals/main_emergency.h"

namespace {

constexpr int REJECTED_OPTION_EXIT_CODE = 255;

// The handles that nobody cleans up. The list is never destroyed, so that a thread may still add to it during exit
// and a leak checker still sees the handles.
struct KEPT_HANDLES {
    std::mutex mutex;
    std::vector<void*> handles;
};

BRENVOX_NO_DESTRUCTOR<KEPT_HANDLES> g_kept;

template <typename VALUE>
int set_or_exit(void* curl, int tag, VALUE value, const char* complaint) {
    if (curl_easy_setopt(curl, static_cast<CURLoption>(tag), value) != CURLE_OK) {
        // Straight to the descriptor: whatever buffering the program chose, nothing else is flushed.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, complaint, std::strlen(complaint));
        main_exit_at_once(REJECTED_OPTION_EXIT_CODE);
    }
    return 0;
}

}  // namespace

void* curl_drl_easy_init() {
    return curl_easy_init();
}

void* curl_drl_easy_init_nocleanup() {
    void* curl = curl_easy_init();
    const std::scoped_lock lock(g_kept->mutex);
    return g_kept->handles.emplace_back(curl);
}

void curl_drl_easy_cleanup(void* curl) {
    curl_easy_cleanup(curl);
}

int curl_drl_easy_perform(void* curl) {
    return curl_easy_perform(curl);
}

int curl_drl_easy_getinfo(void* curl, int info, void* answer) {
    return curl_easy_getinfo(curl, static_cast<CURLINFO>(info), answer);
}

int curl_drl_easy_setopt(void* curl, int tag, long longval) {
    return set_or_exit(curl, tag, longval, "CURLE_OK == curl_easy_setopt(curl, tag, longval)\n");
}

int curl_drl_easy_setopt_ll(void* curl, int tag, int64_t longval) {
    return set_or_exit(curl, tag, curl_off_t{longval}, "CURLE_OK == curl_easy_setopt(curl, tag, longval)\n");
}

int curl_drl_easy_setopt_ptr(void* curl, int tag, const void* ptr) {
    return set_or_exit(curl, tag, ptr, "CURLE_OK == curl_easy_setopt(curl, tag, ptr)\n");
}

int curl_drl_easy_setopt_str(void* curl, int tag, const char* strval) {
    return set_or_exit(curl, tag, strval, "CURLE_OK == curl_easy_setopt(curl, tag, strval)\n");
}

char* curl_drl_escape(const char* text, int length) {
    return curl_escape(text, length);
}

void curl_drl_free(void* memory) {
    curl_free(memory);
}

curl_slist* curl_drl_slist_append(curl_slist* list, const char* text) {
    return curl_slist_append(list, text);
}

void curl_drl_slist_free_all(curl_slist* list) {
    curl_slist_free_all(list);
}

curl_httppost* curl_drl_makeform(const char* file, const char* name) {
    curl_httppost* form = nullptr;
    curl_httppost* last = nullptr;
    curl_formadd(&form, &last, CURLFORM_COPYNAME, name, CURLFORM_FILE, file, CURLFORM_END);
    curl_formadd(&form, &last, CURLFORM_COPYNAME, name, CURLFORM_COPYCONTENTS, file, CURLFORM_END);
    return form;
}

void curl_drl_formfree(curl_httppost* form) {
    curl_formfree(form);
}

curl_version_info_data* curl_drl_version_info(int age) {
    return curl_version_info(static_cast<CURLversion>(age));
}
