#pragma once

// The tables behind the file catalogue. All are constant and complete before any code runs.

#include <cstdint>
#include <span>

#include "trelk/nuk/fio/fio_clsid.h"
#include "trelk/nuk/fio/fio_file_types.h"

struct FIO_KIND_ROW {
    FIO_FILE_TYPE type;
    const char* name;
    const GUID* document_kind;
    FIO_EDITOR_TYPE editor;
    int32_t traits;
};

struct FIO_EXTENSION_ROW {
    FIO_EXTENSION_TYPE extension;
    const char* text;
    FIO_FILE_TYPE type;
    int32_t flags;
};

struct FIO_NAME_ROW {
    int32_t value;
    const char* name;
};

std::span<const FIO_KIND_ROW> fio_kind_rows();
std::span<const FIO_EXTENSION_ROW> fio_extension_rows();
std::span<const FIO_NAME_ROW> fio_editor_names();
std::span<const FIO_NAME_ROW> fio_trait_names();
std::span<const FIO_NAME_ROW> fio_extension_flag_names();
