#pragma once

// A library's debug lines under its own tag, for the libraries below the message library. Each defines its channel
// with one line in an internal header:
//
//     inline constexpr MEM_DEBUG_CHANNEL lib_debug("LIB");
//
//     lib_debug("%d files queued", count);   // "Debug: LIB: 3 files queued", while "debug_msg" is on
//
// The lines go where mem_msg_local_vdebug sends them (see mem_messages.h). Any thread may call a channel.

#include "trelk/nuk/mem/mem_export.h"

class MEM_EXPORT MEM_DEBUG_CHANNEL {
public:
    // The tag is not copied: a literal, as above.
    constexpr explicit MEM_DEBUG_CHANNEL(const char* tag) : m_tag(tag) {}

    // Posts a printf-style line. Leaves errno as it was, so that a line may stand between a failure and its report.
    void operator()(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    const char* m_tag;
};
