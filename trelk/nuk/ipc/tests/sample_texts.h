#pragma once

inline const char* const SAMPLE_TEXTS[] = {"plain", "two\nlines", "open { brace", "} \"quote [exec touch x] $y \\",
                                           "größe"};
