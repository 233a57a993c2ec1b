#pragma once

#include <cstdint>
#include <iosfwd>

#include "trelk/nuk/mem/mem_export.h"

// A part of the heap. There is just one, and it has no guards to check and nothing to dump.
class MEM_EXPORT MEM_SEGMENT {
public:
    int get_id() const;
    void check_memory_guards() const;
    void dump(std::ofstream& stream) const;
    void dump(std::ofstream& stream, int detail) const;
    void dump(const char* file_name) const;
    void dump(const char* file_name, int detail) const;
};

// The heap as a whole. Thread-safe.
class MEM_EXPORT MEM_MANAGER {
public:
    // Tracked bytes now and at their peak; 0 while nothing is tracked.
    static std::uint64_t current_total_memory();
    static std::uint64_t peak_total_memory();

    // The usable size of a block from malloc.
    static std::uint64_t msize(void* block);

    static MEM_SEGMENT* get_default_segment();
    static void check_memory_guards();

private:
    friend class MEM_INITIALIZER;
    static void initialize();
};

MEM_EXPORT extern MEM_MANAGER mem_manager;

// Always true: the heap keeps no list that could say otherwise.
MEM_EXPORT bool mem_is_allocated(void* block);

// Notes that a module was compiled with profile-guided optimisation for a scenario.
// The notes are printed at exit when "debug_msg" was on at start-up. Thread-safe.
MEM_EXPORT void mem_register_dll_for_pgo(const char* module, const char* scenario);
