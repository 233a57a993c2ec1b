// What the library needs of the operating system, apart from unwinding and symbols.
#pragma once

#include <string_view>

// Bypasses the streams, whose locks the crashed code may hold.
void err_write_to_standard_error(std::string_view text);

void err_break_into_debugger_if_attached();

// Makes writes to a closed pipe fail quietly, so that a reader that has gone cannot change the exit code.
void err_ignore_broken_pipes();

// Writes to an address that is never mapped.
void err_raise_access_violation();
