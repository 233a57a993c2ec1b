// The reporters that the module guard calls, and the one fatal report that a process makes.
#pragma once

#include "trelk/nuk/main_globals/main_exception_pointers.h"

// Sets aside what the report needs, while memory can still be trusted. False when there is none.
[[nodiscard]] bool err_prepare_fatal_report();

[[noreturn]] int32_t err_report_structured_exception(EXCEPTION_POINTERS* pointers);
[[noreturn]] void err_report_termination();

// Writes "serv_req_info.txt" into the current directory. When that fails the process ends with exit code 255.
void err_write_internal_error_report(const char* text, const char* stack_text);
