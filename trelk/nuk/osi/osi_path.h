// A growable buffer that holds a native path as code points (see osi_to_wide). Not shared between threads.
#pragma once

#include <cstdint>
#include <memory>

#include "trelk/nuk/osi/osi_export.h"

struct OSI_PATH {
    wchar_t* data;      // always terminated
    uint64_t capacity;  // in characters, a multiple of 512
    uint64_t length;
};

extern "C" {

// A new empty buffer, or null when memory has run out. The caller frees it with osi_path_free, which accepts null.
OSI_EXPORT OSI_PATH* osi_path_alloc();
OSI_EXPORT void osi_path_free(OSI_PATH* path);

// A new buffer with the wide form of osi_native_path(text); empty when that fails.
OSI_EXPORT OSI_PATH* osi_get_unc_full_path(const char* text);

OSI_EXPORT void osi_path_clear(OSI_PATH* path);

// Makes room for size characters, the terminator included, or cuts a longer text to fit them. Size 0 does nothing.
OSI_EXPORT void osi_path_resize(OSI_PATH* path, uint64_t size);

// These return 0, or ENOMEM and leave the buffer as it was. A null text counts as empty.
OSI_EXPORT int osi_path_set_path(OSI_PATH* path, const char* text);
OSI_EXPORT int osi_path_set_unc_path(OSI_PATH* path, const wchar_t* text);
OSI_EXPORT int osi_path_append_unc_path(OSI_PATH* path, const wchar_t* text);
// Inserts the first count characters of the text; a position past the end means the end.
OSI_EXPORT int osi_path_insert(OSI_PATH* path, uint64_t position, const wchar_t* text, uint64_t count);

OSI_EXPORT wchar_t* osi_path_get_data(const OSI_PATH* path);
OSI_EXPORT uint64_t osi_path_get_length(const OSI_PATH* path);

// At or past the end, reading gives 0 and writing does nothing.
OSI_EXPORT wchar_t osi_path_get_char_at(const OSI_PATH* path, uint64_t index);
OSI_EXPORT void osi_path_set_char_at(OSI_PATH* path, uint64_t index, wchar_t character);
}

struct OSI_PATH_DELETER {
    void operator()(OSI_PATH* path) const { osi_path_free(path); }
};
using OSI_PATH_PTR = std::unique_ptr<OSI_PATH, OSI_PATH_DELETER>;
