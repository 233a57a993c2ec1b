#pragma once

#include <elfutils/libdwfl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ERR_LOADED_MODULE {
    std::string file;
    uintptr_t base = 0;  // what the loader added to the addresses in the file
    uintptr_t start = 0;
    uintptr_t end = 0;
    Dwfl_Module* tables = nullptr;  // owned by the list; read from the file when first asked
};

// The modules of this process, as the loader lists them. Not thread-safe.
class ERR_MODULE_LIST {
public:
    ERR_MODULE_LIST();

    // Does nothing unless a library was loaded or unloaded since the last time.
    void refresh();

    // Null when the address lies in no module. Valid until the next refresh.
    [[nodiscard]] const ERR_LOADED_MODULE* find(const void* address) const;

private:
    std::unique_ptr<Dwfl, decltype(&dwfl_end)> m_session;
    std::vector<ERR_LOADED_MODULE> m_modules;
    uint64_t m_change_count = 0;
};
