#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "trelk/nuk/err/err_export.h"

class ERR_UNWINDER;

// Captures stacks through an unwinder and renders them as text, into buffers that the caller supplies.
// Every rendering stops after count counters or at the first null one. Thread-safe.
class ERR_EXPORT ERR_STACKWALKER {
public:
    // What is known about one program counter. Each text points into the record's own buffer, or is null.
    struct ERR_EXPORT ADDRESS_INFO {
        static constexpr int NAME_SIZE = 5001;
        static constexpr int PATH_SIZE = 257;

        ADDRESS_INFO() = default;
        ADDRESS_INFO(const ADDRESS_INFO& other);
        ADDRESS_INFO& operator=(const ADDRESS_INFO& other);

        void reset();

        // Drops what precedes the last "brenvox" directory of the source file name, then the same for "depot".
        void truncate_source_file_name();

        char* module_name = nullptr;
        bool is_framework_module = false;  // one of the framework's, not one of the system's
        uintptr_t address = 0;             // the offset in the module when that is known, else the counter
        char* source_file_name = nullptr;
        int line_number = 0;
        int line_displacement = 0;
        char* symbol_name = nullptr;    // as the linker knows it
        char* function_name = nullptr;  // qualified, without return type and parameters
        uint64_t symbol_displacement = 0;
        char function_buffer[NAME_SIZE] = {};
        char module_buffer[PATH_SIZE] = {};
        char symbol_buffer[NAME_SIZE] = {};
        char file_buffer[PATH_SIZE] = {};
    };

    // The unwinder must outlive the walker; null means the default one.
    explicit ERR_STACKWALKER(ERR_UNWINDER* unwinder_in = nullptr);
    ERR_STACKWALKER(const ERR_STACKWALKER& other);
    ERR_STACKWALKER& operator=(const ERR_STACKWALKER&) = default;
    ~ERR_STACKWALKER();

    // As ERR_UNWINDER::get_stack_trace; the first two frames of the calling thread are the unwinder's and this one.
    // Yields no counters on a thread that is already capturing, so a fault in the unwinder cannot recurse.
    int get_stack_trace(const void** counters, int capacity, int skip, void* context);

    [[nodiscard]] const char* get_unwinder_name() const;

    // Returns true when a line or a symbol was found.
    static bool get_address_info(const void* counter, ADDRESS_INFO* info);

    // "file (line) : module!function + displacement", or as much of it as is known.
    static void get_location_string(const void* counter, char* buffer, int size);

    // One location string a line.
    void fprint_stack_trace(FILE* stream, const void* const* counters, int count) const;
    void snprint_stack_trace(char* buffer, int size, const void* const* counters, int count) const;
    void output_debug_stack_trace(const void* const* counters, int count) const;

    // The console form, whose first column tells the framework's frames from the system's.
    void snprint_display_stack_trace(char* buffer, int size, const void* const* counters, int count) const;

    // The form for report files: modules, offsets and linker names, escaped for XML.
    void snprint_xml_stack_trace(char* buffer, int size, const void* const* counters, int count) const;

    // With a depth above 0 every capture faults, which exercises the error handler's own failure paths.
    static void tst_initiate_internal_error_at_depth(int depth);

private:
    static bool demangle_function_name(const char* source, char* destination, int size);

    static std::atomic<int> s_reference_count;

    ERR_UNWINDER* m_unwinder;
};
