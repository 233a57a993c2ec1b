#include "trelk/nuk/ytcl/text/ytcl_text.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "trelk/nuk/gen/text/gen_ascii.h"

namespace {

constexpr std::string_view ESCAPED_CHARACTERS = "\"$[\\]{|}";
constexpr char TAB_REPLACEMENT[] = "    ";
constexpr char TOO_LARGE[] = "integer value too large to represent";

int report_no_integer(Tcl_Interp* interp, const char* text) {
    if (interp != nullptr) {
        Tcl_AppendResult(interp, "expected integer but got \"", text, "\"", nullptr);
    }
    return TCL_ERROR;
}

int report_too_large(Tcl_Interp* interp) {
    if (interp != nullptr) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(TOO_LARGE, -1));
        Tcl_SetErrorCode(interp, "ARITH", "IOVERFLOW", TOO_LARGE, nullptr);
    }
    return TCL_ERROR;
}

// Unlike Tcl_Merge, this works before Tcl's allocator has been started.
std::string quote_word(const std::string& word, bool is_first) {
    int flags = 0;
    const auto room = static_cast<size_t>(Tcl_ScanElement(word.c_str(), &flags));
    std::string quoted(room + 1, '\0');
    const int length = Tcl_ConvertElement(word.c_str(), quoted.data(), is_first ? flags : flags | TCL_DONT_QUOTE_HASH);
    quoted.resize(static_cast<size_t>(length));
    return quoted;
}

}  // namespace

std::string ytcl_make_list(const std::vector<std::string>& words) {
    std::string list;
    for (const std::string& word : words) {
        list += list.empty() ? quote_word(word, true) : ' ' + quote_word(word, false);
    }
    return list;
}

std::string& ytcl_transform_string(std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == '\t') {
            escaped += TAB_REPLACEMENT;
            continue;
        }
        if (ESCAPED_CHARACTERS.find(c) != std::string_view::npos) {
            escaped += '\\';
        }
        escaped += c;
    }
    return text = std::move(escaped);
}

int ytcl_ptr_to_string(char* buffer, void* pointer) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    return std::snprintf(buffer, YTCL_POINTER_TEXT_SIZE, "0X%016" PRIXPTR, address) < 0 ? 1 : 0;
}

int ytcl_get_ptr(Tcl_Interp* interp, const char* text, int64_t* value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(text, &end, 0);
    if (end == text) {
        return report_no_integer(interp, text);
    }
    if (errno == ERANGE) {
        return report_too_large(interp);
    }
    while (gen_ascii_isspace(*end)) {
        ++end;
    }
    if (*end != '\0') {
        return report_no_integer(interp, text);
    }
    *value = static_cast<int64_t>(number);
    return TCL_OK;
}
