#include "trelk/nuk/mem/tracking/internal/mem_frame_filter.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>

#include "trelk/nuk/mem/internal/mem_debug.h"
#include "trelk/nuk/mem/mem_settings.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"

namespace {

constexpr std::string_view SKIPPED_MODULES[] = {"lzma", "sqlite3", "gomp",         "tcmalloc_minimal",
                                                "c",    "stdc++",  "kiv_barebones"};
constexpr std::string_view SKIPPED_MODULE_PREFIXES[] = {"nuk_mem", "tbb"};
constexpr std::string_view SKIPPED_FILE_PREFIXES[] = {"pdb_", "mem_"};
constexpr std::string_view SKIPPED_FUNCTION_PREFIXES[] = {"std::", "__gnu_cxx::", "mem_",  "MEM_", "operator new",
                                                          "KTL",   "boost::",     "tbb::", "mtl::"};

constexpr std::string_view COMMENT_WORD = "#";

template <typename PREFIXES>
bool starts_with_any(std::string_view name, const PREFIXES& prefixes) {
    return std::ranges::any_of(prefixes, [name](std::string_view prefix) { return name.starts_with(prefix); });
}

const char* plural(int count) {
    return count == 1 ? "" : "s";
}

// Nothing unless the name is that of a regular file: opening a pipe for reading would wait for a writer, and a device
// might never end.
std::optional<std::string> regular_file_text(const std::string& name) {
    const OSI_DESCRIPTOR file = osi_open_to_inspect(osi_native_path(name));
    const std::optional<struct stat> status = file ? osi_status_of(file.get()) : std::nullopt;
    if (!status || !S_ISREG(status->st_mode)) {
        return std::nullopt;
    }
    std::string text;
    std::array<std::byte, 65536> buffer;
    for (std::optional<size_t> got; (got = osi_read_at(file.get(), text.size(), buffer)) && *got > 0;) {
        text.append(reinterpret_cast<const char*>(buffer.data()), *got);
    }
    return text;
}

}  // namespace

bool MEM_FRAME_FILTER::accepts_module(std::string_view module) const {
    std::string lower_case(module);
    return !module.empty() && std::ranges::count(SKIPPED_MODULES, stl_tolower(lower_case)) == 0 &&
           !starts_with_any(module, SKIPPED_MODULE_PREFIXES) && !starts_with_any(module, m_user_modules);
}

bool MEM_FRAME_FILTER::accepts_source(const MEM_SYMBOL& frame) const {
    const std::string_view file = frame.file;
    const std::string_view function = frame.function;
    if (file.empty() || function.empty() || starts_with_any(function, SKIPPED_FUNCTION_PREFIXES) ||
        starts_with_any(function, m_user_functions)) {
        return false;
    }
    const std::size_t separator = file.rfind('/');
    if (separator == std::string_view::npos) {
        return true;
    }
    const std::string_view base_name = file.substr(separator + 1);
    return !starts_with_any(base_name, SKIPPED_FILE_PREFIXES) && !starts_with_any(base_name, m_user_files);
}

void MEM_FRAME_FILTER::read_user_filters() {
    const std::string name = mem_cfg_get_value("mem_user_defined_filters_file");
    if (name.empty()) {
        return;
    }
    mem_msg_debug(R"(reading user defined filters from "%s")", name.c_str());
    const std::optional<std::string> text = regular_file_text(name);
    if (!text) {
        mem_msg_debug(R"(error opending memory tracker user defined filters file "%s")", name.c_str());
        return;
    }
    std::istringstream file(*text);
    int errors = 0;
    int line_number = 0;
    for (std::string line; std::getline(file, line);) {
        errors += read_filter_line(line, ++line_number) ? 0 : 1;
    }
    const auto accepted = static_cast<int>(m_user_modules.size() + m_user_files.size() + m_user_functions.size());
    mem_msg_debug("accepted %d user defined filter%s (%d error%s)", accepted, plural(accepted), errors, plural(errors));
}

bool MEM_FRAME_FILTER::read_filter_line(const std::string& line, int line_number) {
    const struct COMMAND {
        std::string_view word;
        const char* kind;
        std::vector<std::string>& filters;
    } commands[] = {
        {"filter_module", "module", m_user_modules},
        {"filter_file_basename", "file basename", m_user_files},
        {"filter_function", "function", m_user_functions},
    };

    std::string word;
    std::string argument;
    std::string rest;
    std::istringstream(line) >> word >> argument >> rest;
    if (word.empty() || word == COMMENT_WORD) {
        return true;
    }
    const COMMAND* command = std::ranges::find(commands, word, &COMMAND::word);
    if (command == std::end(commands)) {
        mem_msg_debug(R"(line %d: unexpected filter command: "%s")", line_number, word.c_str());
        return false;
    }
    if (argument.empty() || argument == COMMENT_WORD) {
        mem_msg_debug("lineno %d: missing filter argument", line_number);
        return false;
    }
    if (!rest.empty() && rest != COMMENT_WORD) {
        mem_msg_debug("lineno %d: unexpected text following filter argument", line_number);
        return false;
    }
    command->filters.push_back(argument);
    mem_msg_debug(R"(accepting %s filter: "%s")", command->kind, argument.c_str());
    return true;
}
