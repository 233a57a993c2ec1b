#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "trelk/nuk/err/internal/err_symbol_tables.h"

namespace {

constexpr size_t NOT_FOUND = std::string_view::npos;

std::string demangle(const std::string& symbol) {
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, nullptr), std::free);
    return text ? text.get() : symbol;
}

void erase_abi_tags(std::string& name) {
    for (size_t start; (start = name.find("[abi:")) != NOT_FOUND;) {
        const size_t end = name.find(']', start);
        name.erase(start, end == NOT_FOUND ? NOT_FOUND : end + 1 - start);
    }
}

// Drops the last parenthesis and the qualifiers after it.
std::string_view without_parameters(std::string_view name) {
    const size_t close = name.rfind(')');
    if (close == NOT_FOUND || name.find("::", close) != NOT_FOUND) {
        return name;
    }
    int depth = 0;
    for (size_t index = close; index > 0; --index) {
        depth += (name[index] == ')') - (name[index] == '(');
        if (depth == 0) {
            return name.substr(0, index);
        }
    }
    return name;
}

bool starts_operator(std::string_view name, size_t index) {
    constexpr std::string_view KEYWORD = "operator";
    const auto is_word_character = [name](size_t at) {
        return at < name.size() && (std::isalnum(static_cast<unsigned char>(name[at])) != 0 || name[at] == '_');
    };
    return name.substr(index).starts_with(KEYWORD) && !is_word_character(index - 1) &&
           !is_word_character(index + KEYWORD.size());
}

// Only a template's name holds its return type, which ends at the last blank outside all brackets.
std::string_view without_return_type(std::string_view name) {
    if (!name.ends_with('>')) {
        return name;
    }
    size_t start = 0;
    int parentheses = 0;
    int angles = 0;
    for (size_t index = 0; index < name.size(); ++index) {
        const char character = name[index];
        const bool is_outside = parentheses == 0 && angles == 0;
        if (is_outside && starts_operator(name, index)) {
            break;  // what follows may hold blanks and unmatched brackets
        }
        // The qualifier of an enclosing function, as in "f() const::{lambda()#1}", belongs to the name.
        if (is_outside && character == ' ' && !name.substr(index).starts_with(" const::")) {
            start = index + 1;
        }
        parentheses += (character == '(') - (character == ')');
        angles += parentheses == 0 ? (character == '<') - (character == '>') : 0;
    }
    return name.substr(start);
}

}  // namespace

std::string err_function_name(std::string_view symbol) {
    // The compiler adds suffixes such as ".cold", the linker a version after '@'.
    const std::string plain(symbol.substr(0, symbol.find_first_of(".@", 1)));
    if (!plain.starts_with("_Z")) {
        return plain;
    }
    std::string name = demangle(plain);
    erase_abi_tags(name);
    return std::string(without_return_type(without_parameters(name)));
}
