// Names for code addresses of this process, read from the modules' symbol tables and debug information.
//
// The service starts at first use and notices libraries that were loaded later. One lock serialises all look-ups.
// They allocate memory; one that is started from inside another, as by an allocator hook, finds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trelk/nuk/err/err_export.h"

struct ERR_CODE_MODULE {
    std::string name;           // the file name without "lib" and ".so...": "c", "nuk_mem"
    uintptr_t base = 0;         // what the loader added to the addresses in the file
    bool is_framework = false;  // lies beside this library or the program, as the framework's modules do
};

struct ERR_SOURCE_FRAME {
    std::string function;  // qualified, without return type, parameters and ABI tags; empty when unknown
    std::string file;      // empty when unknown
    int line = 0;
};

ERR_EXPORT std::optional<ERR_CODE_MODULE> err_find_module(const void* address);

// The functions that are running at the address, innermost first: those that were inlined there, then the one that
// holds them. Empty when nothing is known.
ERR_EXPORT std::vector<ERR_SOURCE_FRAME> err_find_source_frames(const void* address);

// True while the calling thread is inside a look-up. An allocator hook must then take no lock that is held around
// look-ups elsewhere.
ERR_EXPORT bool err_is_looking_up_symbols();
