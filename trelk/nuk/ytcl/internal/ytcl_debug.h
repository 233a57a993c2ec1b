// The library's debug messages.
#pragma once

// Posts the text on the debug channel with the tag "YTCL".
void ytcl_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
