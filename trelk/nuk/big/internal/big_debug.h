// The library's debug messages.
#pragma once

// Posts the text on the debug channel with the tag "BIG".
[[gnu::format(printf, 1, 2)]] void big_debug(const char* format, ...);
