#pragma once

// Look-ups in the catalogue of file kinds and their extensions. The catalogue is constant, so any thread may ask at
// any time, and returned texts live as long as the library. An unknown value is no error.

#include <list>
#include <string>

#include "trelk/nuk/fio/fio_clsid.h"
#include "trelk/nuk/fio/fio_export.h"
#include "trelk/nuk/fio/fio_file_types.h"

// ---- File kinds: an unknown one gives "", FIO_EDITOR_NONE or false ----

FIO_EXPORT const char* fio_get_file_type_name(FIO_FILE_TYPE type);
// The name, or "Other" for a kind with the trait FIO_TRAIT_OTHER.
FIO_EXPORT const char* fio_get_file_description(FIO_FILE_TYPE type);
FIO_EXPORT FIO_EDITOR_TYPE fio_get_editor_type(FIO_FILE_TYPE type);
FIO_EXPORT bool fio_test_trait_of(FIO_FILE_TYPE type, FIO_FILE_TYPE_FLAG trait);

// ---- Names of editor groups and traits: null for a value that has none ----

FIO_EXPORT const char* fio_get_editor_type_string(FIO_EDITOR_TYPE editor);
FIO_EXPORT const char* fio_get_file_type_trait_string(FIO_FILE_TYPE_FLAG trait);
FIO_EXPORT const char* fio_get_extension_type_trait_string(FIO_EXTENSION_TYPE_FLAG trait);

// ---- Extensions ----

// With its dot; "" for an unknown value.
FIO_EXPORT const char* fio_get_extension_string(FIO_EXTENSION_TYPE extension);
// FIO_EXTENSION_INVALID, whose text is ".", for a kind without a default.
FIO_EXPORT FIO_EXTENSION_TYPE fio_get_default_extension_type(FIO_FILE_TYPE type);
FIO_EXPORT const char* fio_get_default_extension_string(FIO_FILE_TYPE type);
// Takes a file name or a bare extension ("top.V", ".v", "v"); only the part after the last dot counts.
// FIO_EXTENSION_INVALID when it is not in the catalogue.
FIO_EXPORT FIO_EXTENSION_TYPE fio_get_extension_type(const std::string& text);

// ---- Finding the kind: FIO_FILE_INVALID when there is none ----

// Of the kinds that share an extension, the first for which it is the default wins.
FIO_EXPORT FIO_FILE_TYPE fio_get_file_type(FIO_EXTENSION_TYPE extension);
FIO_EXPORT FIO_FILE_TYPE fio_get_file_type(const std::string& text);
// The first valid kind that carries the identifier; for FIO_CLSID_NULL that is FIO_FILE_IMAGE.
FIO_EXPORT FIO_FILE_TYPE fio_get_file_type(const GUID& document_kind);

// ---- Filters for file dialogs, such as "Verilog HDL Files (*.v *.vlg *.verilog)": empty for an unknown value ----

FIO_EXPORT std::string fio_get_file_type_filter(FIO_FILE_TYPE type, bool plural);
FIO_EXPORT std::string fio_get_extension_type_filter(FIO_EXTENSION_TYPE extension, bool plural);

// ---- Lists: append in catalogue order to a list that must not be null. The _ANY and _ALL values select all. ----

// The kinds of that type and editor group that have at least one of the traits.
FIO_EXPORT void fio_get_file_type_list(std::list<FIO_FILE_TYPE>* file_type_list, FIO_FILE_TYPE type,
                                       FIO_EDITOR_TYPE editor, long traits);
// In these two, an extension appears once for every kind that uses it.
FIO_EXPORT void fio_get_extension_type_list(std::list<FIO_EXTENSION_TYPE>* extension_list, FIO_EXTENSION_TYPE extension,
                                            FIO_FILE_TYPE type);
FIO_EXPORT void fio_get_list_of_extensions_valid_for_trait(FIO_EXTENSION_TYPE_FLAG flag,
                                                           std::list<FIO_EXTENSION_TYPE>* extension_list);

// The look-ups of file kinds, gathered in a class.
class FIO_EXPORT FIO_FILE_TYPE_INFO {
public:
    static FIO_EDITOR_TYPE get_editor_type(FIO_FILE_TYPE type) { return fio_get_editor_type(type); }
    static FIO_FILE_TYPE get_file_type(const GUID& document_kind) { return fio_get_file_type(document_kind); }
    static FIO_FILE_TYPE get_file_type(const std::string& text) { return fio_get_file_type(text); }
    static std::string get_file_description(FIO_FILE_TYPE type) { return fio_get_file_description(type); }
    static std::string get_file_type_name(FIO_FILE_TYPE type) { return fio_get_file_type_name(type); }
    static bool is_design_file(FIO_FILE_TYPE type) { return fio_test_trait_of(type, FIO_TRAIT_DESIGN); }
    static void get_file_type_list(std::list<FIO_FILE_TYPE>* list, FIO_FILE_TYPE type, FIO_EDITOR_TYPE editor,
                                   long traits) {
        fio_get_file_type_list(list, type, editor, traits);
    }
};

// The look-ups of extensions, gathered in a class.
class FIO_EXPORT FIO_EXTENSION_TYPE_INFO {
public:
    static FIO_EXTENSION_TYPE get_default_extension_type(FIO_FILE_TYPE type) {
        return fio_get_default_extension_type(type);
    }
    static std::string get_extension_string(FIO_EXTENSION_TYPE extension) {
        return fio_get_extension_string(extension);
    }
    static FIO_EXTENSION_TYPE get_extension_type(const std::string& text) { return fio_get_extension_type(text); }
    static FIO_FILE_TYPE get_file_type(FIO_EXTENSION_TYPE extension) { return fio_get_file_type(extension); }
    // The last argument has no effect.
    static void get_extension_type_list(std::list<FIO_EXTENSION_TYPE>* list, FIO_EXTENSION_TYPE extension,
                                        FIO_FILE_TYPE type, long = -1) {
        fio_get_extension_type_list(list, extension, type);
    }
};
