// The ordered exit, the flags that tell other libraries how the process is ending, and the slots through which the
// message library takes over reporting. Any thread may call any of these functions.
#pragma once

#include <string>
#include <string_view>

#include "trelk/h/msg_enumerated_post_msg.h"
#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/err/err_export.h"

class BRENVOX_ERROR_MESSAGE;

// The one way in which the process ends after an error: flushes the standard streams and exits with code 2, without
// running exit handlers or static destructors. After err_set_throw_exceptions(true) it throws the message pointer as
// a char* instead.
[[noreturn]] ERR_EXPORT void err_ie_abort_or_exit(const char* message);

// Slots. Null empties a slot; a setter with a result returns the function that it replaced.

using ERR_REPORT_FUNC = void (*)(const char* message, const char* sub_system, const char* file, int line);
// May run inside a signal handler. The context is a ucontext_t*, or null for the calling thread's own stack.
using ERR_REPORT_FATAL_EXCEPTION_FUNC = void (*)(const char* text, void* context, bool print_banner);
using ERR_FORMAT_IE_MSG_FUNC = std::string (*)(std::string_view text);
using ERR_GET_ENUMERATED_MSG_FUNC = BRENVOX_ERROR_MESSAGE (*)(MSG_ENUMERATED_POST_MSG, const char*, const char*);
using ERR_POST_ENUMERATED_MSG_FUNC = void (*)(MSG_ENUMERATED_POST_MSG, const char*, const char*);
using ERR_CUSTOM_INFO_FUNC = const char* (*)();

ERR_EXPORT void err_set_report_func(ERR_REPORT_FUNC func);
ERR_EXPORT ERR_REPORT_FATAL_EXCEPTION_FUNC err_set_report_fatal_exception_func(ERR_REPORT_FATAL_EXCEPTION_FUNC func);
ERR_EXPORT void err_set_format_ie_msg_func(ERR_FORMAT_IE_MSG_FUNC func);
ERR_EXPORT void err_set_get_enumerated_msg_func(ERR_GET_ENUMERATED_MSG_FUNC func);
ERR_EXPORT void err_set_post_enumerated_msg_func(ERR_POST_ENUMERATED_MSG_FUNC func);
ERR_EXPORT ERR_CUSTOM_INFO_FUNC err_set_custom_info_func(ERR_CUSTOM_INFO_FUNC func);

// Has the message library build one of its messages. Without that library the process exits with code -1.
ERR_EXPORT BRENVOX_ERROR_MESSAGE err_get_enumerated_msg(MSG_ENUMERATED_POST_MSG message, const char* argument1,
                                                        const char* argument2);

// Has the message library post one of its messages. Without that library nothing happens.
ERR_EXPORT void err_post_enumerated_msg(MSG_ENUMERATED_POST_MSG message, const char* argument1, const char* argument2);

// The program's own text for error reports, or null.
ERR_EXPORT const char* err_get_custom_info();

// Set by the ordered exit and, through an exit handler, by a normal exit. The answer is also true as soon as the
// process begins to end through exit() or a return from main (main_process_is_ending), before the first static object
// of any module is destroyed.
extern "C" ERR_EXPORT void err_set_in_code_exit();
ERR_EXPORT bool err_get_in_code_exit();

// Set by the ordered exit only.
ERR_EXPORT void err_set_in_abnormal_exit();
ERR_EXPORT bool err_is_in_abnormal_exit();

// Records that the message library has started a fatal report.
ERR_EXPORT void err_set_in_fatal_error(bool in_fatal_error);

// Whether the ordered exit throws in place of ending the process.
ERR_EXPORT void err_set_throw_exceptions(bool throw_exceptions);
ERR_EXPORT bool err_throw_exceptions();

// Whether the ordered exit first stops in the debugger, if one is attached.
ERR_EXPORT void err_set_break_on_unhandled_exceptions(bool should_break);
ERR_EXPORT bool err_break_on_unhandled_exceptions();

// Whether reports name the unwinder; true at first. The setter returns the previous value.
ERR_EXPORT bool err_set_show_unwinder_info(bool show);
ERR_EXPORT bool err_get_show_unwinder_info();

// The recorded module path, or else the program's own. The text stays valid until the process ends.
ERR_EXPORT void err_set_module_fullpath(const std::string& path);
ERR_EXPORT const char* err_get_module_fullpath();

// The name of an exception code of main_exception_pointers.h, such as "Access Violation".
ERR_EXPORT const char* err_exception_code_string(int code);
