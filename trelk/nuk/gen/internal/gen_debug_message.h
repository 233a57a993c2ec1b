#pragma once

// Posts a printf-style debug message under this library's module tag.
[[gnu::format(printf, 1, 2)]] void gen_debug_message(const char* format, ...);
