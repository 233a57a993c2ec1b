#pragma once

#include <cstdint>
#include <string>

// Matches every name that is made here.
inline constexpr const char* FIO_TEMP_FILE_PATTERN = ".brenvox.*.tmp";

// A number that tells hosts, runs, threads and calls apart. Takes no lock.
uint64_t fio_temp_name_value();

// A free native name beside the given one. Nothing is created, so the caller creates it exclusively.
std::string fio_make_temp_name(const std::string& native);
