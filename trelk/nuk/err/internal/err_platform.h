// What the library needs of the operating system, apart from unwinding and symbols.
#pragma once

#include <string_view>

// Bypasses the streams, whose locks the crashed code may hold.
void err_write_to_standard_error(std::string_view text);

void err_break_into_debugger_if_attached();

// Makes writes to a closed pipe and writes past the limit on file sizes fail with an error instead of ending the
// process, so that neither a reader that has gone nor `ulimit -f` can change the exit code or silence the report.
void err_ignore_write_signals();

// Writes to an address that is never mapped.
void err_raise_access_violation();
