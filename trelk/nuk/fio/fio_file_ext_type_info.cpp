#include "trelk/nuk/fio/fio_file_ext_type_info.h"

#include <algorithm>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_catalogue.h"
#include "trelk/nuk/fio/internal/fio_check.h"

namespace {

// One column of the first row that satisfies the test.
template <typename ROW, typename VALUE, typename TEST>
VALUE look_up(std::span<const ROW> rows, VALUE ROW::*column, std::type_identity_t<VALUE> fallback, TEST test) {
    const auto found = std::ranges::find_if(rows, test);
    return found != rows.end() ? (*found).*column : fallback;
}

const FIO_KIND_ROW& kind_row(FIO_FILE_TYPE type) {
    static constexpr FIO_KIND_ROW UNKNOWN{FIO_FILE_INVALID, "", &FIO_CLSID_NULL, FIO_EDITOR_NONE, 0};
    return type >= 0 && type < FIO_FILE_TYPE_COUNT ? fio_kind_rows()[static_cast<size_t>(type)] : UNKNOWN;
}

const char* name_of(std::span<const FIO_NAME_ROW> names, int32_t value) {
    return look_up(names, &FIO_NAME_ROW::name, nullptr, [value](const auto& row) { return row.value == value; });
}

bool is_default(const FIO_EXTENSION_ROW& row) {
    return (row.flags & FIO_EXTENSION_FLAG_DEFAULT) != 0;
}

std::string make_filter(const std::string& name, bool plural, const std::string& patterns) {
    return name.empty() || patterns.empty() ? std::string() : name + (plural ? "s" : "") + " (" + patterns + ")";
}

}  // namespace

const char* fio_get_file_type_name(FIO_FILE_TYPE type) {
    return kind_row(type).name;
}

const char* fio_get_file_description(FIO_FILE_TYPE type) {
    return fio_test_trait_of(type, FIO_TRAIT_OTHER) ? "Other" : fio_get_file_type_name(type);
}

FIO_EDITOR_TYPE fio_get_editor_type(FIO_FILE_TYPE type) {
    return kind_row(type).editor;
}

bool fio_test_trait_of(FIO_FILE_TYPE type, FIO_FILE_TYPE_FLAG trait) {
    return (kind_row(type).traits & trait) != 0;
}

const char* fio_get_editor_type_string(FIO_EDITOR_TYPE editor) {
    return name_of(fio_editor_names(), editor);
}

const char* fio_get_file_type_trait_string(FIO_FILE_TYPE_FLAG trait) {
    return name_of(fio_trait_names(), trait);
}

const char* fio_get_extension_type_trait_string(FIO_EXTENSION_TYPE_FLAG trait) {
    return name_of(fio_extension_flag_names(), trait);
}

const char* fio_get_extension_string(FIO_EXTENSION_TYPE extension) {
    return look_up(fio_extension_rows(), &FIO_EXTENSION_ROW::text, "",
                   [extension](const auto& row) { return row.extension == extension; });
}

FIO_EXTENSION_TYPE fio_get_default_extension_type(FIO_FILE_TYPE type) {
    return look_up(fio_extension_rows(), &FIO_EXTENSION_ROW::extension, FIO_EXTENSION_INVALID,
                   [type](const auto& row) { return row.type == type && is_default(row); });
}

const char* fio_get_default_extension_string(FIO_FILE_TYPE type) {
    return fio_get_extension_string(fio_get_default_extension_type(type));
}

FIO_EXTENSION_TYPE fio_get_extension_type(const std::string& text) {
    const FIO_PATH path(text);
    std::string wanted = FIO_FILE_SYSTEM::tolower(path.has_extension() ? path.extension() : text);
    if (!wanted.starts_with('.')) {
        wanted.insert(wanted.begin(), '.');
    }
    return look_up(fio_extension_rows(), &FIO_EXTENSION_ROW::extension, FIO_EXTENSION_INVALID,
                   [&wanted](const auto& row) { return wanted == row.text; });
}

FIO_FILE_TYPE fio_get_file_type(FIO_EXTENSION_TYPE extension) {
    const FIO_FILE_TYPE first_user = look_up(fio_extension_rows(), &FIO_EXTENSION_ROW::type, FIO_FILE_INVALID,
                                             [extension](const auto& row) { return row.extension == extension; });
    return look_up(fio_extension_rows(), &FIO_EXTENSION_ROW::type, first_user,
                   [extension](const auto& row) { return row.extension == extension && is_default(row); });
}

FIO_FILE_TYPE fio_get_file_type(const std::string& text) {
    return fio_get_file_type(fio_get_extension_type(text));
}

FIO_FILE_TYPE fio_get_file_type(const GUID& document_kind) {
    return look_up(fio_kind_rows(), &FIO_KIND_ROW::type, FIO_FILE_INVALID, [&document_kind](const auto& row) {
        return row.type != FIO_FILE_INVALID && *row.document_kind == document_kind;
    });
}

std::string fio_get_file_type_filter(FIO_FILE_TYPE type, bool plural) {
    std::string patterns;
    for (const FIO_EXTENSION_ROW& row : fio_extension_rows()) {
        if (row.type == type) {
            patterns.append(patterns.empty() ? "*" : " *").append(row.text);
        }
    }
    return make_filter(fio_get_file_type_name(type), plural, patterns);
}

std::string fio_get_extension_type_filter(FIO_EXTENSION_TYPE extension, bool plural) {
    const FIO_FILE_TYPE type = fio_get_file_type(extension);
    if (type == FIO_FILE_INVALID) {
        return {};
    }
    return make_filter(fio_get_file_type_name(type), plural, std::string("*") + fio_get_extension_string(extension));
}

void fio_get_file_type_list(std::list<FIO_FILE_TYPE>* file_type_list, FIO_FILE_TYPE type, FIO_EDITOR_TYPE editor,
                            long traits) {
    FIO_CHECK(file_type_list != NULL);
    const auto wanted_traits = static_cast<int32_t>(traits);
    for (const FIO_KIND_ROW& row : fio_kind_rows()) {
        if ((type == FIO_FILE_ANY || type == row.type) && (editor == FIO_EDITOR_ALL || editor == row.editor) &&
            (wanted_traits == FIO_TRAIT_ALL || (wanted_traits & row.traits) != 0)) {
            file_type_list->push_back(row.type);
        }
    }
}

void fio_get_extension_type_list(std::list<FIO_EXTENSION_TYPE>* extension_list, FIO_EXTENSION_TYPE extension,
                                 FIO_FILE_TYPE type) {
    FIO_CHECK(extension_list != NULL);
    for (const FIO_EXTENSION_ROW& row : fio_extension_rows()) {
        if ((extension == FIO_EXTENSION_ANY || extension == row.extension) &&
            (type == FIO_FILE_ANY || type == row.type)) {
            extension_list->push_back(row.extension);
        }
    }
}

void fio_get_list_of_extensions_valid_for_trait(FIO_EXTENSION_TYPE_FLAG flag,
                                                std::list<FIO_EXTENSION_TYPE>* extension_list) {
    FIO_CHECK(extension_list != NULL);
    for (const FIO_EXTENSION_ROW& row : fio_extension_rows()) {
        if ((row.flags & flag) != 0) {
            extension_list->push_back(row.extension);
        }
    }
}
