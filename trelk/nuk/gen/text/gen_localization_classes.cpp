#include <algorithm>

#include "trelk/nuk/gen/text/gen_ascii.h"
#include "trelk/nuk/gen/text/gen_localization.h"
#include "trelk/nuk/gen/text/internal/gen_characters.h"

// The classes of the "C" locale are those of ASCII, so nothing here needs to switch locales.

namespace {

constexpr int DELETE_CHARACTER = 0x7F;

bool is_blank(int c) {
    return c == ' ' || c == '\t';
}

bool is_control(int c) {
    return gen_ascii_iscntrl(c) || c == DELETE_CHARACTER;
}

struct CLASS_TEST {
    GEN_CHARACTER_CLASS bit;
    bool (*contains)(int c);
};

constexpr CLASS_TEST CLASS_TESTS[] = {
    {GEN_CLASS_UPPER, gen_ascii_isupper}, {GEN_CLASS_LOWER, gen_ascii_islower},   {GEN_CLASS_DIGIT, gen_ascii_isdigit},
    {GEN_CLASS_SPACE, gen_ascii_isspace}, {GEN_CLASS_PUNCT, gen_ascii_ispunct},   {GEN_CLASS_CONTROL, is_control},
    {GEN_CLASS_BLANK, is_blank},          {GEN_CLASS_XDIGIT, gen_ascii_isxdigit},
};

}  // namespace

int gen_local_isalnum(int c) {
    return gen_ascii_isalnum(c);
}

int gen_local_isalpha(int c) {
    return gen_ascii_isalpha(c);
}

int gen_local_isascii(int c) {
    return gen_ascii_isascii(c);
}

int gen_local_iscntrl(int c) {
    return is_control(c);
}

int gen_local_isdigit(int c) {
    return gen_ascii_isdigit(c);
}

int gen_local_isgraph(int c) {
    return gen_ascii_isgraph(c);
}

int gen_local_islower(int c) {
    return gen_ascii_islower(c);
}

int gen_local_isprint(int c) {
    return gen_ascii_isprint(c);
}

int gen_local_ispunct(int c) {
    return gen_ascii_ispunct(c);
}

int gen_local_isspace(int c) {
    return gen_ascii_isspace(c);
}

int gen_local_isupper(int c) {
    return gen_ascii_isupper(c);
}

int gen_local_isxdigit(int c) {
    return gen_ascii_isxdigit(c);
}

int gen_local_iswalnum(unsigned short c) {
    return gen_ascii_isalnum(c);
}

int gen_local_iswalpha(unsigned short c) {
    return gen_ascii_isalpha(c);
}

int gen_local_iswascii(unsigned short c) {
    return gen_ascii_isascii(c);
}

int gen_local_iswcntrl(unsigned short c) {
    return is_control(c);
}

int gen_local_iswdigit(unsigned short c) {
    return gen_ascii_isdigit(c);
}

int gen_local_iswgraph(unsigned short c) {
    return gen_ascii_isgraph(c);
}

int gen_local_iswlower(unsigned short c) {
    return gen_ascii_islower(c);
}

int gen_local_iswprint(unsigned short c) {
    return gen_ascii_isprint(c);
}

int gen_local_iswpunct(unsigned short c) {
    return gen_ascii_ispunct(c);
}

int gen_local_iswspace(unsigned short c) {
    return gen_ascii_isspace(c);
}

int gen_local_iswupper(unsigned short c) {
    return gen_ascii_isupper(c);
}

int gen_local_iswxdigit(unsigned short c) {
    return gen_ascii_isxdigit(c);
}

int gen_local_iscsym(int c) {
    return gen_ascii_isalnum(c) || c == '_';
}

int gen_local_iscsymf(int c) {
    return gen_ascii_isalpha(c) || c == '_';
}

int gen_local_isleadbyte(int /*c*/) {
    return 0;
}

int gen_local_iswctype(unsigned short c, unsigned short mask) {
    return std::ranges::any_of(CLASS_TESTS,
                               [=](const CLASS_TEST& test) { return (mask & test.bit) != 0 && test.contains(c); });
}

int gen_local_tolower(int c) {
    return gen_fold_to_lower(c);
}

int gen_local_towlower(unsigned short c) {
    return gen_fold_to_lower(c);
}

int gen_local_toupper(int c) {
    return gen_fold_to_upper(c);
}

int gen_local_towupper(unsigned short c) {
    return gen_fold_to_upper(c);
}

char* gen_local_strlwr(char* text) {
    return gen_strlwr(text);
}

char* gen_local_strupr(char* text) {
    return gen_strupr(text);
}
