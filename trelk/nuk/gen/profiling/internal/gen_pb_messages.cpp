#include "trelk/nuk/gen/profiling/internal/gen_pb_messages.h"

#include <cstdarg>

#include "trelk/nuk/mem/mem_messages.h"

namespace GEN_PB {
namespace {

[[gnu::format(printf, 3, 4)]] void post(MEM_MESSAGE_CALLBACK channel, const char* tag, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    channel(tag, format, arguments);
    va_end(arguments);
}

}  // namespace

void post_debug(const std::string& group, const std::string& text) {
    post(mem_msg_local_vdebug, group.c_str(), "%s", text.c_str());
}

void post_info(const std::string& group, const std::string& text) {
    post(mem_msg_local_vinfo, group.c_str(), "%s", text.c_str());
}

}  // namespace GEN_PB
