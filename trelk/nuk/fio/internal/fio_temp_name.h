#pragma once

#include <cstdint>
#include <string>

// Matches every name that is made here.
inline constexpr const char* FIO_TEMP_FILE_PATTERN = ".brenvox.*.tmp";

// A number that tells hosts, runs, threads and calls apart. Takes no lock.
uint64_t fio_temp_name_value();

// A free native name beside the given one. Nothing is created, so the caller creates it exclusively.
std::string fio_make_temp_name(const std::string& native);

// The same for a work file that is to replace the given file: ".brenvox.", hexadecimal digits, ".", the start of the
// file's own name and ".tmp", so that the work files of one file can be told from those of any other, and from every
// other file that fio_make_temp_name names.
std::string fio_make_work_file_name(const std::string& native);
// The part of a work file's name that stands for the file that it replaces.
std::string fio_work_file_mark(const std::string& native);
