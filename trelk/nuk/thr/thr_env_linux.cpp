#include "trelk/nuk/thr/thr_env.h"

#include <cstdlib>
#include <string>

#include "trelk/nuk/thr/internal/thr_report.h"

int thr_setenv(const char* name, const char* value) {
    THR_CHECK(name != 0);
    return value == nullptr || *value == '\0' ? unsetenv(name) : setenv(name, value, 1);
}

int thr_prepend_env(const char* name, const char* value) {
    THR_CHECK(name != 0);
    if (value == nullptr) {
        return -1;
    }
    // No empty element is added: in a search path it would stand for the current directory.
    std::string list = value;
    if (const char* old_list = std::getenv(name); old_list != nullptr && *old_list != '\0') {
        list += list.empty() ? "" : ":";
        list += old_list;
    }
    return thr_setenv(name, list.c_str());
}
