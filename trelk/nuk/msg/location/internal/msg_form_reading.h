// What the from_tcl_string functions share: splitting forms, and passing objects through the interpreter's result.
#pragma once

#include <tcl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The elements of a Tcl list. None when the text is no list; a non-null interpreter is then told why.
class MSG_SPLIT_LIST {
public:
    MSG_SPLIT_LIST(Tcl_Interp* interp, const char* list);
    MSG_SPLIT_LIST(const MSG_SPLIT_LIST&) = delete;
    MSG_SPLIT_LIST& operator=(const MSG_SPLIT_LIST&) = delete;
    ~MSG_SPLIT_LIST();

    // The words for a from_tcl_string: a command word, then the elements of the form.
    static MSG_SPLIT_LIST with_command_word(Tcl_Interp* interp, std::string_view form);

    explicit operator bool() const { return m_elements != nullptr; }
    int size() const { return m_size; }
    const char** data() const { return m_elements; }
    std::span<const char*> elements() const { return {m_elements, static_cast<size_t>(m_size)}; }

private:
    int m_size = 0;
    const char** m_elements = nullptr;
};

// Forms that nest deeper are unreadable, so that no line of a file can exhaust the stack.
inline constexpr size_t MSG_MAX_FORM_NESTING = 256;

// One level of the forms that the calling thread is reading inside one another. Every reader of nested forms counts
// its levels here, so that one limit holds however the readers call each other.
class MSG_FORM_LEVEL {
public:
    MSG_FORM_LEVEL() { ++t_depth; }
    ~MSG_FORM_LEVEL() { --t_depth; }
    MSG_FORM_LEVEL(const MSG_FORM_LEVEL&) = delete;
    MSG_FORM_LEVEL& operator=(const MSG_FORM_LEVEL&) = delete;

    // Whether this level lies beyond the limit; its form is then left unread.
    [[nodiscard]] bool too_deep() const { return t_depth > MSG_MAX_FORM_NESTING; }

private:
    static inline thread_local size_t t_depth = 0;
};

void msg_set_result(Tcl_Interp* interp, std::string_view text);
void msg_set_address_result(Tcl_Interp* interp, void* address);

// Null when the text is no address.
void* msg_read_address(const char* text);

// Reads the words `first` to `last` into the same places of `numbers`. After false the result tells which is no
// integer.
bool msg_read_numbers(Tcl_Interp* interp, const char* const words[], int first, int last, int numbers[]);

// Appends "wrong number of args to <class name>::from_tcl_string" to the result. Returns TCL_ERROR.
int msg_fail_word_count(Tcl_Interp* interp, const char* class_name);

// How the list appears in the failure's text: escaped as a Tcl word, or so with its braces given back, as the node
// list of a timing location shows it.
enum class MSG_FAILED_LIST_TEXT { ESCAPED, ESCAPED_BUT_BRACES };

// Sets the result to "Unable to reconstruct <what> <list>" and writes a debug message. Returns TCL_ERROR.
int msg_fail_name_list(Tcl_Interp* interp, const char* what, const char* list,
                       MSG_FAILED_LIST_TEXT form = MSG_FAILED_LIST_TEXT::ESCAPED);

// Ends a reader: the result becomes the address of the object, which passes to the reader's caller. Returns TCL_OK.
template <class OBJECT>
int msg_return_object(Tcl_Interp* interp, std::unique_ptr<OBJECT> object) {
    msg_set_address_result(interp, object.release());
    return TCL_OK;
}

// Splits the form, given without its braces, and has OBJECT::from_tcl_string read it. Null on failure.
template <class OBJECT>
std::unique_ptr<OBJECT> msg_read_form(Tcl_Interp* interp, std::string_view form) {
    const MSG_SPLIT_LIST words = MSG_SPLIT_LIST::with_command_word(interp, form);
    if (!words || OBJECT::from_tcl_string(nullptr, interp, words.size(), words.data()) != TCL_OK) {
        return nullptr;
    }
    return std::unique_ptr<OBJECT>(static_cast<OBJECT*>(msg_read_address(Tcl_GetStringResult(interp))));
}

// Appends the item of each form in the list to the container. When any is unreadable, returns false and leaves the
// text of the last failure as the result.
template <class ITEMS>
bool msg_read_items(Tcl_Interp* interp, const char* list, ITEMS& items) {
    const MSG_SPLIT_LIST forms(interp, list);
    if (!forms) {
        return false;
    }
    std::optional<std::string> failure;
    for (const char* form : forms.elements()) {
        if (const auto item = msg_read_form<typename ITEMS::value_type>(interp, form)) {
            items.push_back(std::move(*item));
        } else {
            failure = Tcl_GetStringResult(interp);
        }
    }
    if (failure) {
        msg_set_result(interp, *failure);
    }
    return !failure;
}
