#pragma once

// The enumerations of the file catalogue. The look-ups are in fio_file_ext_type_info.h.

#include <cstdint>

// A kind of file: FIO_FILE_INVALID (0), FIO_FILE_IMAGE, ..., FIO_FILE_VERILOG, ...
enum FIO_FILE_TYPE : int16_t {
    FIO_FILE_ANY = -1,
#define FIO_KIND(name, ...) FIO_FILE_##name,
#define FIO_EXTENSION(...)
#define FIO_SHARED_EXTENSION(...)
#include "trelk/nuk/fio/data/fio_file_types.def"
    FIO_FILE_TYPE_COUNT
};

// A file-name extension: FIO_EXTENSION_INVALID (0, the bare dot), FIO_EXTENSION_IMG, ..., FIO_EXTENSION_TCL, ...
enum FIO_EXTENSION_TYPE : int16_t {
    FIO_EXTENSION_ANY = -1,   // to the list functions
    FIO_EXTENSION_NONE = -1,  // to FIO_PATH::extension
#define FIO_KIND(...)
#define FIO_EXTENSION(name, ...) FIO_EXTENSION_##name,
#define FIO_SHARED_EXTENSION(...)
#include "trelk/nuk/fio/data/fio_file_types.def"
    FIO_EXTENSION_TYPE_COUNT
};

// The group of editors that opens a kind of file.
enum FIO_EDITOR_TYPE : int32_t {
    FIO_EDITOR_NONE = 0,
    FIO_EDITOR_WAVEFORM = 0x2,
    FIO_EDITOR_MEMORY = 0x4,
    FIO_EDITOR_TEXT = 0x8,
    FIO_EDITOR_GRAPHIC = 0x10,
    FIO_EDITOR_BROWSER = 0x20,
    FIO_EDITOR_PROGRAMMING = 0x40,
    FIO_EDITOR_OSTRIGAL = 0x80,
    FIO_EDITOR_PROBE_INTERFACE = 0x100,
    FIO_EDITOR_ASSIGNMENT = 0x200,
    FIO_EDITOR_CHIP = 0x400,
    FIO_EDITOR_ATOM_PROPERTY = 0x800,
    FIO_EDITOR_DEBUG_STIMULUS = 0x1000,
    FIO_EDITOR_STATE_MACHINE = 0x2000,
    FIO_EDITOR_IP_VARIATION = 0x4000,
    FIO_EDITOR_EXPORTED_PARTITION = 0x8000,
    FIO_EDITOR_FENDREL = 0x10000,
    FIO_EDITOR_IP = 0x20000,
    FIO_EDITOR_IMAGE_BUILDER = 0x40000,
    FIO_EDITOR_POWER = 0x80000,
    FIO_EDITOR_SUBSYSTEM = 0x100000,
    FIO_EDITOR_POWER_MODEL = 0x200000,
    FIO_EDITOR_ALL = -1,
};

// The traits by which lists and dialogs group the kinds. The GROUP values are a second, coarser grouping.
enum FIO_FILE_TYPE_FLAG : int32_t {
    FIO_TRAIT_SOURCE = 0x2,
    FIO_TRAIT_DESIGN = 0x4,
    FIO_TRAIT_PROJECT = 0x8,
    FIO_TRAIT_REPORT = 0x10,
    FIO_TRAIT_OUTPUT = 0x20,
    FIO_TRAIT_SCRIPT = 0x40,
    FIO_TRAIT_OTHER = 0x80,
    FIO_TRAIT_HIDDEN = 0x100,
    FIO_TRAIT_OSTRIGAL = 0x200,
    FIO_TRAIT_PROBE_INTERFACE = 0x400,
    FIO_TRAIT_TEST_BENCH = 0x800,
    FIO_TRAIT_RESULTS = 0x1000,
    FIO_TRAIT_SIMULATION_INPUT = 0x2000,
    FIO_TRAIT_DEBUG_STIMULUS = 0x4000,
    FIO_TRAIT_STATE_MACHINE = 0x8000,
    FIO_TRAIT_WORBEL = 0x10000,
    FIO_TRAIT_IP_VARIATION = 0x20000,
    FIO_TRAIT_POWER = 0x40000,
    FIO_TRAIT_POWER_MODEL = 0x80000,
    FIO_TRAIT_GROUP_DESIGN = 0x200000,
    FIO_TRAIT_GROUP_MEMORY = 0x400000,
    FIO_TRAIT_GROUP_VERIFICATION = 0x800000,
    FIO_TRAIT_GROUP_OTHER = 0x1000000,
    FIO_TRAIT_ALL = -1,
};

// What an extension is to one kind of file.
enum FIO_EXTENSION_TYPE_FLAG : int32_t {
    FIO_EXTENSION_FLAG_DEFAULT = 0x2,
    FIO_EXTENSION_FLAG_ARCHIVED = 0x4,
    FIO_EXTENSION_FLAG_CORE_VARIATION = 0x8,
    FIO_EXTENSION_FLAG_ALL = -1,
};
