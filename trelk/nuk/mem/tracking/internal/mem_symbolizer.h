#pragma once

#include <string_view>
#include <vector>

#include "trelk/nuk/mem/tracking/mem_tracking_records.h"

// Turns code addresses into names. What it cannot find it leaves empty.
class MEM_SYMBOLIZER {
public:
    virtual ~MEM_SYMBOLIZER() = default;

    virtual const char* name() const = 0;

    // Fills the address and the module.
    virtual bool module_of(const void* address, MEM_SYMBOL& symbol) = 0;

    // line_of, and the functions into which the code at the address was inlined, innermost first.
    virtual bool describe(const void* address, MEM_SYMBOL& symbol, std::vector<MEM_SYMBOL>& inlined);

    // Fills the address, the line, the file and the function.
    virtual bool line_of(const void* address, MEM_SYMBOL& symbol) = 0;
};

// Knows "default" and "windows"; null for any other name. The symbolizer lives as long as the process.
MEM_SYMBOLIZER* mem_find_symbolizer(std::string_view name);

// Cuts a text that is too long for a field of MEM_SYMBOL.
template <std::size_t SIZE>
void mem_set_symbol_text(char (&field)[SIZE], std::string_view text) {
    field[text.copy(field, SIZE - 1)] = '\0';
}
