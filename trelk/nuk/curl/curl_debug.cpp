#include <cstdarg>

#include "trelk/nuk/curl/internal/curl_check.h"
#include "trelk/nuk/curl/internal/curl_secrets.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

[[gnu::format(printf, 1, 2)]] void post(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    mem_msg_local_vdebug("CURL", format, arguments);
    va_end(arguments);
}

}  // namespace

void curl_debug(const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    stl_vsprintf(&text, format, arguments);
    va_end(arguments);
    post("%s", curl_mask_passwords(std::move(text)).c_str());
}
