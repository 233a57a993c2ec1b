#include "trelk/nuk/gen/text/gen_ascii.h"

#include "trelk/nuk/gen/text/internal/gen_characters.h"
#include "trelk/nuk/mem/mem_string.h"

bool gen_ascii_isalnum(int c) {
    return gen_ascii_isalpha(c) || gen_is_digit(c);
}

bool gen_ascii_isalpha(int c) {
    return gen_ascii_islower(c) || gen_ascii_isupper(c);
}

bool gen_ascii_isascii(int c) {
    return gen_is_between(c, 0, '\x7f');
}

bool gen_ascii_iscntrl(int c) {
    return gen_is_between(c, 0, ' ' - 1);
}

bool gen_ascii_isdigit(int c) {
    return gen_is_digit(c);
}

bool gen_ascii_isgraph(int c) {
    return gen_is_between(c, '!', '~');
}

bool gen_ascii_islower(int c) {
    return gen_is_between(c, 'a', 'z');
}

bool gen_ascii_isprint(int c) {
    return gen_is_between(c, ' ', '~');
}

bool gen_ascii_ispunct(int c) {
    return gen_ascii_isgraph(c) && !gen_ascii_isalnum(c);
}

bool gen_ascii_isspace(int c) {
    return c == ' ' || gen_is_between(c, '\t', '\r');
}

bool gen_ascii_isupper(int c) {
    return gen_is_between(c, 'A', 'Z');
}

bool gen_ascii_isxdigit(int c) {
    return gen_is_digit(c) || gen_is_between(gen_fold_to_lower(c), 'a', 'f');
}

char gen_ascii_tolower(int c) {
    return static_cast<char>(gen_fold_to_lower(c));
}

void gen_tolower(std::string& text) {
    stl_tolower(text);
}

void gen_tolower(char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        *text = gen_ascii_tolower(*text);
    }
}

void gen_ascii_tolower(std::string& text) {
    gen_tolower(text);
}

void gen_ascii_tolower(char* text) {
    gen_tolower(text);
}

char* gen_strlwr(char* text) {
    gen_tolower(text);
    return text;
}

char gen_ascii_toupper(int c) {
    return static_cast<char>(gen_fold_to_upper(c));
}

void gen_toupper(std::string& text) {
    stl_toupper(text);
}

void gen_toupper(char* text) {
    for (; text != nullptr && *text != '\0'; ++text) {
        *text = gen_ascii_toupper(*text);
    }
}

void gen_ascii_toupper(std::string& text) {
    gen_toupper(text);
}

void gen_ascii_toupper(char* text) {
    gen_toupper(text);
}

char* gen_strupr(char* text) {
    gen_toupper(text);
    return text;
}
