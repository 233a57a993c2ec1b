// The words of which the Tcl forms of messages and locations are made. Whatever a text holds, its word leaves the
// braces of the form balanced. A text ends at its first NUL.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// In double quotes, with a backslash before each of " \ { }. Reads back byte for byte.
std::string msg_quoted_word(std::string_view text);

// In double quotes, escaped by ytcl_transform_string. A tab reads back as four blanks.
std::string msg_transformed_word(std::string_view text);

// For lists that MSG_WORD_READER reads: the name itself, or a quoted word when it is empty or holds white space, a
// brace or a double quote.
std::string msg_name_word(std::string_view name);

// The same for lists that Tcl splits, where a backslash needs the quotes too.
std::string msg_list_word(std::string_view text);

// "{ ", each name's word followed by a blank, "}".
template <class NAMES>
std::string msg_name_list(const NAMES& names) {
    std::string list = "{ ";
    for (const std::string& name : names) {
        list += msg_name_word(name);
        list += ' ';
    }
    return list + '}';
}

// "{ ", each item's own Tcl form followed by a blank, "}".
template <class ITEMS>
std::string msg_item_list(const ITEMS& items) {
    std::string list = "{ ";
    std::string form;
    for (const auto& item : items) {
        item.to_tcl_string(form);
        list += form + ' ';
    }
    return list + '}';
}

// How deep the braces of the text nest, not counting those behind a backslash. No value when they are unbalanced.
std::optional<size_t> msg_brace_depth(std::string_view text);

// Splits a list of names in one pass. Words end at white space; one that opens with a double quote is a quoted word,
// in which a backslash keeps the next character and "\n" stands for a line feed. Nothing else is substituted. The
// list's text must outlive the reader.
class MSG_WORD_READER {
public:
    enum BRACES { BRACES_ARE_LITERAL, BRACES_GROUP };

    explicit MSG_WORD_READER(std::string_view list, BRACES braces = BRACES_ARE_LITERAL);

    // The next word, or the inside of the next group. No value for an empty group, at the end and after a failure.
    std::optional<std::string> next();

    // Whether a quoted word or a group was left open, or ran into the next word.
    bool failed() const { return m_failed; }

private:
    std::optional<std::string> read_quoted_word();
    std::optional<std::string> read_group();
    bool close_word_at(size_t closing);

    std::string_view m_rest;
    BRACES m_braces;
    bool m_failed = false;
};

// Appends every word of the list to a container of strings. False when the list is malformed.
template <class NAMES>
bool msg_read_names(MSG_WORD_READER reader, NAMES& names) {
    while (std::optional<std::string> name = reader.next()) {
        names.push_back(std::move(*name));
    }
    return !reader.failed();
}
