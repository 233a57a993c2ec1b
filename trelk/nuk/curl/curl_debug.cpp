#include "trelk/nuk/curl/internal/curl_debug.h"

#include <cstdarg>

#include "trelk/nuk/curl/internal/curl_secrets.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/msg/debug/msg_debug.h"

namespace {

constexpr MSG_DEBUG_CHANNEL CHANNEL("CURL");

}  // namespace

void curl_debug(const char* format, ...) {
    if (!CHANNEL.is_enabled()) {
        return;
    }
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    stl_vsprintf(&text, format, arguments);
    va_end(arguments);
    CHANNEL("%s", curl_mask_passwords(std::move(text)).c_str());
}
