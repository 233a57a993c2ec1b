#include "trelk/nuk/osi/osi_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "trelk/nuk/osi/osi_native_path.h"

namespace {

constexpr uint64_t CAPACITY_STEP = 512;
constexpr uint64_t MAXIMUM_SIZE = PTRDIFF_MAX / sizeof(wchar_t) - CAPACITY_STEP;

// The size counts the terminator.
bool reserve(OSI_PATH& path, uint64_t size) {
    if (size <= path.capacity) {
        return true;
    }
    const uint64_t capacity = size / CAPACITY_STEP * CAPACITY_STEP + CAPACITY_STEP;
    void* data = size <= MAXIMUM_SIZE ? std::realloc(path.data, capacity * sizeof(wchar_t)) : nullptr;
    if (data == nullptr) {
        return false;
    }
    path.data = static_cast<wchar_t*>(data);
    path.capacity = capacity;
    return true;
}

void set_length(OSI_PATH& path, uint64_t length) {
    path.length = length;
    path.data[length] = L'\0';
}

// Takes a copy, because the caller's text may lie in the buffer itself.
int assign(OSI_PATH& path, const std::wstring& text) {
    if (!reserve(path, text.size() + 1)) {
        return ENOMEM;
    }
    std::ranges::copy(text, path.data);
    set_length(path, text.size());
    return 0;
}

}  // namespace

OSI_PATH* osi_path_alloc() {
    OSI_PATH_PTR path(static_cast<OSI_PATH*>(std::calloc(1, sizeof(OSI_PATH))));
    return path && assign(*path, L"") == 0 ? path.release() : nullptr;
}

void osi_path_free(OSI_PATH* path) {
    if (path != nullptr) {
        std::free(path->data);
        std::free(path);
    }
}

OSI_PATH* osi_get_unc_full_path(const char* text) {
    OSI_PATH_PTR path(osi_path_alloc());
    if (path) {
        assign(*path, osi_to_wide(osi_native_path(text)));
    }
    return path.release();
}

void osi_path_clear(OSI_PATH* path) {
    set_length(*path, 0);
}

void osi_path_resize(OSI_PATH* path, uint64_t size) {
    if (size > 0 && reserve(*path, size)) {
        set_length(*path, std::min(path->length, size - 1));
    }
}

int osi_path_set_path(OSI_PATH* path, const char* text) {
    return assign(*path, osi_to_wide(text != nullptr ? text : ""));
}

int osi_path_set_unc_path(OSI_PATH* path, const wchar_t* text) {
    return assign(*path, text != nullptr ? text : L"");
}

int osi_path_append_unc_path(OSI_PATH* path, const wchar_t* text) {
    return text != nullptr ? osi_path_insert(path, path->length, text, std::wcslen(text)) : 0;
}

int osi_path_insert(OSI_PATH* path, uint64_t position, const wchar_t* text, uint64_t count) {
    if (text == nullptr) {
        return 0;
    }
    std::wstring joined(path->data, path->length);
    joined.insert(std::min(position, path->length), text, wcsnlen(text, count));
    return assign(*path, joined);
}

wchar_t* osi_path_get_data(const OSI_PATH* path) {
    return path->data;
}

uint64_t osi_path_get_length(const OSI_PATH* path) {
    return path->length;
}

wchar_t osi_path_get_char_at(const OSI_PATH* path, uint64_t index) {
    return index < path->length ? path->data[index] : L'\0';
}

void osi_path_set_char_at(OSI_PATH* path, uint64_t index, wchar_t character) {
    if (index < path->length) {
        path->data[index] = character;
    }
}
