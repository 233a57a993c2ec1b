// The forms in which the stack walker renders counters. None allocates, apart from the look-ups.
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <exception>
#include <span>
#include <string_view>

#include "trelk/nuk/err/err_stackwalker.h"

namespace {

using ADDRESS_INFO = ERR_STACKWALKER::ADDRESS_INFO;

constexpr int LOCATION_SIZE = 5280;

// A trace leaves this much of its buffer for the closing newline and the terminator.
constexpr int TRACE_RESERVE = 3;

constexpr std::string_view SYSTEM_MODULES[] = {"pthread", "c"};

constexpr std::string_view HANDLER_FUNCTIONS[] = {
    "ERR_STACKWALKER::get_stack_trace",
    "ERR_UNWINDER_BACKTRACE::get_stack_trace",
    "msg_ie_get_call_stack",
    "MSG_INTERNAL_ERROR::report_fatal",
    "err_report_fatal_exception",
    "err_sigaction_handler",
};

constexpr std::pair<char, const char*> XML_ENTITIES[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};

// Appends to a caller's buffer, which stays terminated, and drops what goes beyond the limit.
class BOUNDED_TEXT {
public:
    BOUNDED_TEXT(char* buffer, int maximum_length) : m_end(buffer), m_room(maximum_length) { *m_end = '\0'; }

    __attribute__((format(printf, 2, 3))) void print(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int length = std::clamp(std::vsnprintf(m_end, m_room + 1, format, arguments), 0, m_room);
        va_end(arguments);
        m_end += length;
        m_room -= length;
    }

    void print_for_xml(std::string_view text) {
        for (const char character : text) {
            const auto* entity = std::ranges::find(XML_ENTITIES, character, &std::pair<char, const char*>::first);
            entity != std::end(XML_ENTITIES) ? print("%s", entity->second) : print("%c", character);
        }
    }

    // Goes one character beyond the limit, if need be.
    void close_with_newline() {
        ++m_room;
        print("\n");
    }

    [[nodiscard]] bool is_full() const { return m_room == 0; }

private:
    char* m_end;
    int m_room;
};

std::span<const void* const> up_to_first_null(const void* const* counters, int count) {
    return {counters, std::find(counters, counters + std::max(count, 0), nullptr)};
}

bool is_one_of(const char* name, std::span<const std::string_view> names) {
    return name != nullptr && std::ranges::find(names, name) != names.end();
}

const char* category_of(const ADDRESS_INFO& info) {
    if (info.module_name == nullptr) {
        return "Other";
    }
    if (is_one_of(info.module_name, SYSTEM_MODULES)) {
        return "System";
    }
    if (is_one_of(info.function_name, HANDLER_FUNCTIONS)) {
        return "Err Handler";
    }
    return info.is_framework_module ? "Brenvox" : "System";
}

ADDRESS_INFO look_up(const void* counter) {
    ADDRESS_INFO info;
    ERR_STACKWALKER::get_address_info(counter, &info);
    return info;
}

void print_displacement(BOUNDED_TEXT& text, const ADDRESS_INFO& info) {
    if (info.symbol_displacement != 0) {
        text.print(" + %#" PRIx64, info.symbol_displacement);
    }
}

void print_plain_frame(BOUNDED_TEXT& text, const void* counter) {
    char location[LOCATION_SIZE];
    ERR_STACKWALKER::get_location_string(counter, location, LOCATION_SIZE);
    text.print("%s", location);
}

void print_display_frame(BOUNDED_TEXT& text, const void* counter) {
    const ADDRESS_INFO info = look_up(counter);
    text.print("  %-13s%#11" PRIxPTR ":", category_of(info), info.address);
    if (info.function_name != nullptr) {
        text.print(" %s", info.function_name);
    }
    print_displacement(text, info);
    if (info.module_name != nullptr) {
        text.print(" (%s)", info.module_name);
    }
    if (info.source_file_name != nullptr && info.line_number != 0) {
        text.print(" at %s:%d", info.source_file_name, info.line_number);
    } else if (info.source_file_name != nullptr) {
        text.print("  %s", info.source_file_name);
    }
}

void print_xml_frame(BOUNDED_TEXT& text, const void* counter) {
    const ADDRESS_INFO info = look_up(counter);
    text.print("\t%#11" PRIxPTR ":", reinterpret_cast<uintptr_t>(counter));
    if (info.module_name != nullptr) {
        text.print(" ");
        text.print_for_xml(info.module_name);
        text.print(" + %#" PRIxPTR, info.address);
    }
    if (info.symbol_name != nullptr) {
        text.print(" (");
        text.print_for_xml(info.symbol_name);
        text.print(" + %#" PRIx64 ")", info.symbol_displacement);
    }
}

struct TRACE_FORM {
    void (*print_frame)(BOUNDED_TEXT&, const void* counter);
    bool ends_with_empty_line;
};

constexpr TRACE_FORM PLAIN_FORM = {print_plain_frame, true};
constexpr TRACE_FORM DISPLAY_FORM = {print_display_frame, true};
constexpr TRACE_FORM XML_FORM = {print_xml_frame, false};

void print_trace(const TRACE_FORM& form, char* buffer, int size, const void* const* counters, int count) {
    if (size < TRACE_RESERVE) {
        return;
    }
    BOUNDED_TEXT text(buffer, size - TRACE_RESERVE);
    for (const void* counter : up_to_first_null(counters, count)) {
        if (text.is_full()) {
            break;
        }
        form.print_frame(text, counter);
        text.print("\n");
    }
    if (form.ends_with_empty_line) {
        text.close_with_newline();
    }
}

}  // namespace

void ERR_STACKWALKER::get_location_string(const void* counter, char* buffer, int size) {
    if (size <= 0) {
        return;
    }
    const ADDRESS_INFO info = look_up(counter);
    BOUNDED_TEXT text(buffer, size - 1);
    if (info.source_file_name != nullptr && info.line_number != 0) {
        text.print("%s (%d) : ", info.source_file_name, info.line_number);
    } else {
        text.print("%#11" PRIxPTR ": ", reinterpret_cast<uintptr_t>(counter));
    }
    if (info.module_name != nullptr) {
        text.print("%s!", info.module_name);
    }
    if (info.function_name != nullptr) {
        text.print("%s", info.function_name);
        print_displacement(text, info);
    } else if (info.module_name != nullptr) {
        text.print("%#" PRIxPTR, info.address);
    }
}

void ERR_STACKWALKER::fprint_stack_trace(FILE* stream, const void* const* counters, int count) const {
    for (const void* counter : up_to_first_null(counters, count)) {
        char location[LOCATION_SIZE];
        get_location_string(counter, location, LOCATION_SIZE);
        std::fprintf(stream, "%s\n", location);
    }
}

// A debugger has no channel of its own here; it shows standard error.
void ERR_STACKWALKER::output_debug_stack_trace(const void* const* counters, int count) const try {
    fprint_stack_trace(stderr, counters, count);
} catch (const std::exception&) {
    std::fputs("Error encountered while tracing stack\n", stderr);
}

void ERR_STACKWALKER::snprint_stack_trace(char* buffer, int size, const void* const* counters, int count) const {
    print_trace(PLAIN_FORM, buffer, size, counters, count);
}

void ERR_STACKWALKER::snprint_display_stack_trace(char* buffer, int size, const void* const* counters,
                                                  int count) const {
    print_trace(DISPLAY_FORM, buffer, size, counters, count);
}

void ERR_STACKWALKER::snprint_xml_stack_trace(char* buffer, int size, const void* const* counters, int count) const {
    print_trace(XML_FORM, buffer, size, counters, count);
}
