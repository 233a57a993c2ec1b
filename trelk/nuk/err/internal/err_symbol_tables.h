// The parts of the symbol service (err_symbols.h) that only this library uses.
#pragma once

#include <string_view>

#include "trelk/nuk/err/err_symbols.h"

struct ERR_CODE_SYMBOL {
    std::string name;  // as the linker knows it
    uint64_t displacement = 0;
};

struct ERR_SOURCE_LINE {
    std::string file;
    int line = 0;
    int displacement = 0;
};

std::optional<ERR_CODE_SYMBOL> err_find_symbol(const void* address);
std::optional<ERR_SOURCE_LINE> err_find_source_line(const void* address);

// Takes in newly loaded libraries, if the service is running.
void err_refresh_symbol_tables();

// Frees what was read. The next look-up starts the service again.
void err_release_symbol_tables();

// The qualified function name for a linker's name, without return type, parameters, ABI tags and clone suffixes.
std::string err_function_name(std::string_view symbol);
