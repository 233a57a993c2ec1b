#pragma once

#include <cstdint>

// Identifies an open listing of FIO_FILE_SYSTEM::findfirst.
using FIO_FIND_HANDLE = int64_t;
inline constexpr FIO_FIND_HANDLE FIO_INVALID_FIND_HANDLE = -1;

inline constexpr uint32_t FIO_ATTRIBUTE_READ_ONLY = 0x01;
inline constexpr uint32_t FIO_ATTRIBUTE_DIRECTORY = 0x10;

// One entry of a wildcard listing. A symbolic link is described by what it leads to, unless it leads nowhere.
// Times are seconds since 1970.
struct FIO_FIND_DATA {
    uint32_t attrib = 0;      // FIO_ATTRIBUTE_ bits
    int64_t time_create = 0;  // the last status change where the file system records no creation time
    int64_t time_access = 0;
    int64_t time_write = 0;
    uint64_t size = 0;
    char name[1024] = {};  // without its directory; append it to the directory text as it is

    bool is_directory() const { return (attrib & FIO_ATTRIBUTE_DIRECTORY) != 0; }
};
