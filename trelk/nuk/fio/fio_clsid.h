#pragma once

#include <cstdint>
#include <string>

#include "trelk/nuk/fio/fio_export.h"

// The 128-bit identifier by which the design tools tell their kinds of document apart.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    bool operator==(const GUID&) const = default;
};
using CLSID = GUID;

// All zeros: no document kind.
extern FIO_EXPORT const GUID FIO_CLSID_NULL;

// The VEX_CLSID_<owner>_<kind> constants.
#define FIO_DOCUMENT_KIND(name, ...) extern FIO_EXPORT const GUID name;
#include "trelk/nuk/fio/data/fio_document_kinds.def"
#undef FIO_DOCUMENT_KIND

enum FIO_CLSID_FORMAT : int {
    FIO_CLSID_FORMAT_REGISTRY = 0,     // {5c1e7a42-93b6-4d08-a7f1-2e64b09d3c57}
    FIO_CLSID_FORMAT_INITIALIZER = 1,  // {0x5c1e7a42, 0x93b6, 0x4d08, {0xa7, 0xf1, ...}}
};

// Empty for an unknown format.
FIO_EXPORT std::string fio_clsid_to_str(const GUID& id, FIO_CLSID_FORMAT format);

// Reads the registry form, in either letter case. Any other text gives FIO_CLSID_NULL.
FIO_EXPORT GUID fio_str_to_clsid(const std::string& text);
