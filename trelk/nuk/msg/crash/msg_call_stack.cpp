#include "trelk/nuk/msg/crash/internal/msg_call_stack.h"

#include <cstring>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/err_stackwalker.h"

namespace {

constexpr int TRACE_SIZE = 8000;
constexpr int CAPTURING_FRAMES = 3;  // the unwinder, the walker and MSG_CALL_STACK::capture

// Never destroyed: errors can be reported from static destructors.
ERR_STACKWALKER& walker() {
    static BRENVOX_NO_DESTRUCTOR<ERR_STACKWALKER> instance;
    return *instance;
}

using RENDERER = void (ERR_STACKWALKER::*)(char*, int, const void* const*, int) const;

std::string render(RENDERER renderer, const void* const* counters, int depth) {
    if (depth <= 0) {
        return {};
    }
    std::string text(TRACE_SIZE, '\0');
    (walker().*renderer)(text.data(), TRACE_SIZE, counters, depth);
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

void MSG_CALL_STACK::prepare() {
    walker();
}

void MSG_CALL_STACK::capture(void* context, int skipped_callers) {
    const int skipped = context != nullptr ? 0 : CAPTURING_FRAMES + skipped_callers;
    m_depth = walker().get_stack_trace(m_counters.data(), MAX_DEPTH, skipped, context);
    m_unwinder_name = walker().get_unwinder_name();
}

std::string MSG_CALL_STACK::display_text() const {
    return render(&ERR_STACKWALKER::snprint_display_stack_trace, m_counters.data(), m_depth);
}

std::string MSG_CALL_STACK::xml_text() const {
    return render(&ERR_STACKWALKER::snprint_xml_stack_trace, m_counters.data(), m_depth);
}
