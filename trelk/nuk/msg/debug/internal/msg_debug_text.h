#pragma once

#include <cstdarg>
#include <string>

// The printf-formatted text of a debug message, cut to 4095 characters.
std::string msg_format_debug_text(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
