#include "trelk/nuk/gen/text/gen_legal.h"

#include <span>
#include <string_view>

#include "trelk/nuk/ver/ver_build.h"

namespace {

using LINES = std::span<const char* const>;

constexpr const char* GEN_DO_NOT_EDIT_ARRAY[] = {
    "WARNING: If you mean to work on this block in the graphical editor",
    "again, leave the ports in this file as they are. Changing them in",
    "a text editor will very likely corrupt the file.",
};

std::string_view with_one_trailing_blank_at_most(std::string_view line) {
    while (line.ends_with("  ")) {
        line.remove_suffix(1);
    }
    return line;
}

std::string join(LINES lines, std::string_view line_end = "") {
    std::string text;
    for (const char* line : lines) {
        text.append(with_one_trailing_blank_at_most(line)).append(line_end);
    }
    return text;
}

std::string prefixed_line(const char* prefix, const std::string& line) {
    return (prefix == nullptr ? "" : prefix) + line + '\n';
}

std::string prefixed_lines(const char* prefix, LINES lines) {
    std::string text;
    for (const char* line : lines) {
        text += prefixed_line(prefix, line);
    }
    return text;
}

}  // namespace

std::string gen_get_legal_banner() {
    return join(LINES(GEN_LEGAL_BANNER_ARRAY, GEN_LEGAL_BANNER_ARRAY_SIZE));
}

std::string gen_get_legal_trademark_text() {
    return join(LINES(GEN_LEGAL_TRADEMARK_ARRAY, GEN_LEGAL_TRADEMARK_ARRAY_SIZE));
}

std::string gen_get_legal_warning_text() {
    return join(LINES(GEN_COPYRIGHT_WARNING_ARRAY, GEN_COPYRIGHT_WARNING_ARRAY_SIZE));
}

std::string gen_get_bitstream_encryption_legal_text() {
    return join(LINES(GEN_LEGAL_BSTRM_ENC_ARRAY, GEN_LEGAL_BSTRM_ENC_ARRAY_SIZE), "\n");
}

std::string gen_get_legal_text(const char* prefix) {
    return prefixed_line(prefix, ver_get_copyright_string()) +
           prefixed_lines(prefix, LINES(GEN_LEGAL_BANNER_ARRAY, GEN_LEGAL_BANNER_ARRAY_SIZE));
}

std::string gen_get_do_not_edit_text(const char* prefix) {
    return prefixed_lines(prefix, GEN_DO_NOT_EDIT_ARRAY);
}
