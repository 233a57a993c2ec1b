// The names of classes in files. They must not depend on the compiler, and a change here orphans stored data.

#include <cxxabi.h>

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "trelk/nuk/pdb/internal/pdb_check.h"
#include "trelk/nuk/pdb/pdb_thunk_info.h"

namespace {

constexpr std::string_view DIGITS = "0123456789";
constexpr std::string_view WORD_CHARACTERS = "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool starts_with_one_of(std::string_view text, std::string_view characters) {
    return text.substr(0, 1).find_first_of(characters) == 0;
}

std::string_view take_run(std::string_view& text, std::string_view characters) {
    const std::string_view run = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(run.size());
    return run;
}

// A number loses its suffix, and both 64-bit integers get one name.
std::string_view take_word(std::string_view& text) {
    if (starts_with_one_of(text, DIGITS)) {
        const std::string_view number = take_run(text, DIGITS);
        take_run(text, WORD_CHARACTERS);
        return number;
    }
    const std::string_view word = take_run(text, WORD_CHARACTERS);
    if (word != "long" || text.starts_with(" double")) {
        return word;
    }
    if (constexpr std::string_view SECOND_WORD = " long"; text.starts_with(SECOND_WORD)) {
        text.remove_prefix(SECOND_WORD.size());
    }
    return "__int64";
}

// Drops the cast before a template argument, as in "(COLOUR)2".
void skip_cast(std::string_view& text) {
    take_run(text, " ");
    if (text.starts_with('(')) {
        text.remove_prefix(std::min(text.find(')'), text.size() - 1) + 1);
    }
}

// Keeps a blank only between two words.
std::string compact(std::string_view text) {
    std::string name;
    while (!text.empty()) {
        if (starts_with_one_of(text, WORD_CHARACTERS)) {
            name += take_word(text);
            if (text.starts_with(' ') && starts_with_one_of(text.substr(1), WORD_CHARACTERS)) {
                name += ' ';
            }
            continue;
        }
        const char sign = text.front();
        text.remove_prefix(1);
        if (sign != ' ') {
            name += sign;
        }
        if (sign == '<' || sign == ',') {
            skip_cast(text);
        }
    }
    return name;
}

}  // namespace

char* PDB_THUNK_INFO::alloc_type_name(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    PDB_CHECK(demangled != nullptr);

    std::string name = compact(demangled.get());
    boost::replace_all(name, "std::__cxx11::", "std::");
    boost::replace_all(name, "std::basic_string<char,std::char_traits<char>,std::allocator<char>>", "std::string");

    char* const copy = new char[name.size() + 1]();
    name.copy(copy, name.size());
    return copy;
}
