#pragma once

// Posts a printf-style debug message under this library's tag.
[[gnu::format(printf, 1, 2)]] void ktl_debug(const char* format, ...);
