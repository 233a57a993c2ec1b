// Capturing stacks and looking up counters. The renderings are in err_stack_text.cpp.
#include "trelk/nuk/err/err_stackwalker.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "trelk/nuk/err/err_unwinder.h"
#include "trelk/nuk/err/internal/err_assert.h"
#include "trelk/nuk/err/internal/err_platform.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/err/internal/err_symbol_tables.h"
#include "trelk/nuk/thr/thr_mutex.h"

namespace {

constexpr std::string_view SOURCE_ROOT_MARKERS[] = {"/brenvox/", "/depot/"};

constinit std::atomic<int> test_depth = 0;
ERR_THREAD_LOCAL bool is_capturing = false;

struct CAPTURE_SCOPE {
    CAPTURE_SCOPE() { is_capturing = true; }
    ~CAPTURE_SCOPE() { is_capturing = false; }
};

// Copies as much as fits.
template <size_t SIZE>
char* store(char (&buffer)[SIZE], std::string_view text) {
    buffer[text.copy(buffer, SIZE - 1)] = '\0';
    return buffer;
}

template <size_t SIZE>
char* copy_field(char (&buffer)[SIZE], const char (&source_buffer)[SIZE], const char* source_text) {
    std::ranges::copy(source_buffer, buffer);
    return source_text == nullptr ? nullptr : source_text == source_buffer ? buffer : store(buffer, source_text);
}

}  // namespace

ERR_STACKWALKER::ADDRESS_INFO::ADDRESS_INFO(const ADDRESS_INFO& other) {
    *this = other;
}

ERR_STACKWALKER::ADDRESS_INFO& ERR_STACKWALKER::ADDRESS_INFO::operator=(const ADDRESS_INFO& other) {
    if (this != &other) {
        address = other.address;
        is_framework_module = other.is_framework_module;
        line_number = other.line_number;
        line_displacement = other.line_displacement;
        symbol_displacement = other.symbol_displacement;
        module_name = copy_field(module_buffer, other.module_buffer, other.module_name);
        source_file_name = copy_field(file_buffer, other.file_buffer, other.source_file_name);
        symbol_name = copy_field(symbol_buffer, other.symbol_buffer, other.symbol_name);
        function_name = copy_field(function_buffer, other.function_buffer, other.function_name);
    }
    return *this;
}

void ERR_STACKWALKER::ADDRESS_INFO::reset() {
    *this = ADDRESS_INFO();
}

void ERR_STACKWALKER::ADDRESS_INFO::truncate_source_file_name() {
    if (source_file_name != file_buffer) {
        return;
    }
    for (const std::string_view marker : SOURCE_ROOT_MARKERS) {
        const std::string_view name = file_buffer;
        if (const size_t found = name.rfind(marker); found != std::string_view::npos) {
            std::memmove(file_buffer, file_buffer + found + 1, name.size() - found);
        }
    }
}

constinit std::atomic<int> ERR_STACKWALKER::s_reference_count = 0;

ERR_STACKWALKER::ERR_STACKWALKER(ERR_UNWINDER* unwinder_in)
    : m_unwinder(unwinder_in != nullptr ? unwinder_in : ERR_UNWINDER::get_default_unwinder()) {
    ERR_ASSERT_TEXT(m_unwinder, "unwinder_in");
    ++s_reference_count;
}

ERR_STACKWALKER::ERR_STACKWALKER(const ERR_STACKWALKER& other) : ERR_STACKWALKER(other.m_unwinder) {}

ERR_STACKWALKER::~ERR_STACKWALKER() {
    if (--s_reference_count == 0) {
        err_release_symbol_tables();
    }
}

__attribute__((noinline)) int ERR_STACKWALKER::get_stack_trace(const void** counters, int capacity, int skip,
                                                               void* context) {
    int count = 0;
    if (err_is_initialized() && !is_capturing) {
        const CAPTURE_SCOPE scope;
        const THR_SCOPED_MUTEX lock(err_report_mutex());
        count = std::max(m_unwinder->get_stack_trace(counters, capacity, skip, context), 0);
        if (test_depth > 0) {
            err_raise_access_violation();
        }
    }
    if (count < capacity) {
        counters[count] = nullptr;
    }
    return count;
}

const char* ERR_STACKWALKER::get_unwinder_name() const {
    return m_unwinder != nullptr ? m_unwinder->get_name() : "** NO UNWINDER **";
}

bool ERR_STACKWALKER::get_address_info(const void* counter, ADDRESS_INFO* info) {
    info->reset();
    info->address = reinterpret_cast<uintptr_t>(counter);
    try {
        if (const auto module = err_find_module(counter)) {
            info->address -= module->base;
            info->module_name = store(info->module_buffer, module->name);
            info->is_framework_module = module->is_framework;
        }
        if (const auto symbol = err_find_symbol(counter)) {
            info->symbol_name = store(info->symbol_buffer, symbol->name);
            info->symbol_displacement = symbol->displacement;
            demangle_function_name(err_function_name(symbol->name).c_str(), info->function_buffer,
                                   ADDRESS_INFO::NAME_SIZE);
            info->function_name = info->function_buffer;
        }
        if (const auto line = err_find_source_line(counter)) {
            info->source_file_name = store(info->file_buffer, line->file);
            info->line_number = line->line;
            info->line_displacement = line->displacement;
            info->truncate_source_file_name();
        }
    } catch (...) {
        // Memory has run out; what was found so far is still of use.
    }
    return info->source_file_name != nullptr || info->symbol_name != nullptr;
}

// The symbol service has demangled the name already.
bool ERR_STACKWALKER::demangle_function_name(const char* source, char* destination, int size) {
    std::snprintf(destination, size, "%s", source);
    return true;
}

void ERR_STACKWALKER::tst_initiate_internal_error_at_depth(int depth) {
    test_depth = depth;
}
