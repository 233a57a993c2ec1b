#include "jiv/vexq/actions/vexq_file_filter.h"

#include <algorithm>
#include <vector>

#include "trelk/nuk/fio/fio_file_ext_type_info.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace {

std::vector<const char*> distinct_extensions(const std::list<FIO_FILE_TYPE>& file_types) {
    std::list<FIO_EXTENSION_TYPE> extensions;
    for (const FIO_FILE_TYPE type : file_types) {
        FIO_EXTENSION_TYPE_INFO::get_extension_type_list(&extensions, FIO_EXTENSION_ANY, type);
    }
    std::vector<const char*> texts;
    for (const FIO_EXTENSION_TYPE extension : extensions) {
        const char* text = fio_get_extension_string(extension);
        const auto is_same = [text](const char* earlier) { return gen_stricmp(earlier, text) == 0; };
        if (*text != '\0' && std::ranges::none_of(texts, is_same)) {
            texts.push_back(text);
        }
    }
    return texts;
}

}  // namespace

std::string vexq_create_filter(std::string description, const std::list<FIO_FILE_TYPE>& file_types) {
    std::string patterns;
    for (const char* extension : distinct_extensions(file_types)) {
        patterns.append(patterns.empty() ? "*" : " *").append(extension);
    }
    return std::move(description) + " (" + patterns + ")";
}

std::string vexq_create_filter(FIO_FILE_TYPE_FLAG trait, std::string description, FIO_EDITOR_TYPE editor) {
    if (const char* name = fio_get_file_type_trait_string(trait); name != nullptr && description.empty()) {
        description = name;
    }
    std::list<FIO_FILE_TYPE> file_types;
    FIO_FILE_TYPE_INFO::get_file_type_list(&file_types, FIO_FILE_ANY, editor, trait);
    return vexq_create_filter(std::move(description), file_types);
}
