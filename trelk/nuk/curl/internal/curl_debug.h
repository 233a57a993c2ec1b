#pragma once

// A debug message of level 2, with passwords masked.
[[gnu::format(printf, 1, 2)]] void curl_debug(const char* format, ...);
