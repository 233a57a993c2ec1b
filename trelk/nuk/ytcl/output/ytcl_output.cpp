#include "trelk/nuk/ytcl/output/ytcl_output.h"

#include <cstdarg>
#include <iostream>
#include <string>

#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

__attribute__((format(printf, 1, 0))) std::string format_line(const char* format, va_list args) {
    std::string text;
    stl_vsprintf(&text, format, args);
    return text + '\n';
}

}  // namespace

void ytcl_print_msg_impl(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = format_line(format, args);
    va_end(args);

    if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
        ytcl_tcl_output(interp, line.c_str(), true);
    } else {
        std::cout << line << std::flush;
    }
}

void ytcl_error_msg_impl(Tcl_Interp* interp, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = format_line(format, args);
    va_end(args);

    if (Tcl_Interp* const target = interp != nullptr ? interp : ytcl_get_interpreter()) {
        ytcl_tcl_output(target, line.c_str(), false);
    } else {
        std::cerr << line << std::flush;
    }
}

void ytcl_tcl_output(Tcl_Interp* interp, const char* text, bool append) {
    if (interp == nullptr) {
        interp = ytcl_get_interpreter();
    }
    YTCL_CHECK(interp != 0);
    if (append) {
        Tcl_AppendResult(interp, text, nullptr);
    } else {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text, -1));
    }
}
