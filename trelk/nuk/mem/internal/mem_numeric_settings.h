#pragma once

// Numbers in text settings. An empty setting gives nothing; a malformed one throws std::invalid_argument, and one that
// does not fit std::out_of_range.

#include <cstdint>
#include <optional>

std::optional<int> mem_int_setting(const char* name, int base = 10);
std::optional<std::uint64_t> mem_unsigned_setting(const char* name);
