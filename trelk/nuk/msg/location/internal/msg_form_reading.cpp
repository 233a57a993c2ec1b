#include "trelk/nuk/msg/location/internal/msg_form_reading.h"

#include <cstdint>

#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

MSG_SPLIT_LIST::MSG_SPLIT_LIST(Tcl_Interp* interp, const char* list) {
    // A failure leaves both outputs as they are.
    Tcl_SplitList(interp, list, &m_size, &m_elements);
}

MSG_SPLIT_LIST::~MSG_SPLIT_LIST() {
    if (m_elements != nullptr) {
        Tcl_Free(reinterpret_cast<char*>(m_elements));
    }
}

MSG_SPLIT_LIST MSG_SPLIT_LIST::with_command_word(Tcl_Interp* interp, std::string_view form) {
    return {interp, std::string("func ").append(form).c_str()};
}

void msg_set_result(Tcl_Interp* interp, std::string_view text) {
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
}

void msg_set_address_result(Tcl_Interp* interp, void* address) {
    char text[YTCL_POINTER_TEXT_SIZE];
    ytcl_ptr_to_string(text, address);
    Tcl_ResetResult(interp);
    Tcl_SetResult(interp, text, TCL_VOLATILE);
}

void* msg_read_address(const char* text) {
    int64_t address = 0;
    return ytcl_get_ptr(nullptr, text, &address) == TCL_OK ? reinterpret_cast<void*>(address) : nullptr;
}

bool msg_read_numbers(Tcl_Interp* interp, const char* const words[], int first, int last, int numbers[]) {
    for (int i = first; i <= last; ++i) {
        if (Tcl_GetInt(interp, words[i], &numbers[i]) != TCL_OK) {
            return false;
        }
    }
    return true;
}

int msg_fail_word_count(Tcl_Interp* interp, const char* class_name) {
    Tcl_AppendResult(interp, "wrong number of args to ", class_name, "::from_tcl_string", nullptr);
    return TCL_ERROR;
}

namespace {

// Replaces the two characters `escaped` by `plain` until none is left, so that a run of backslashes before a brace
// goes with it.
void give_back(std::string& text, std::string_view escaped, char plain) {
    for (size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at == 0 ? 0 : at - 1)) {
        text.replace(at, escaped.size(), 1, plain);
    }
}

}  // namespace

int msg_fail_name_list(Tcl_Interp* interp, const char* what, const char* list, MSG_FAILED_LIST_TEXT form) {
    std::string escaped = list;
    ytcl_transform_string(escaped);
    if (form == MSG_FAILED_LIST_TEXT::ESCAPED_BUT_BRACES) {
        give_back(escaped, "\\{", '{');
        give_back(escaped, "\\}", '}');
    }
    msg_debug("Interpretter failure on command '%s'", escaped.c_str());
    msg_set_result(interp, std::string("Unable to reconstruct ") + what + ' ' + escaped);
    return TCL_ERROR;
}
