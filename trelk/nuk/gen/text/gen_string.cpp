#include "trelk/nuk/gen/text/gen_string.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <string_view>

#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/numeric/gen_primes.h"

namespace {

// Each byte of the first text stands for the letter at its place in the second.
constexpr std::string_view NAME_PUNCTUATION = R"( <>%=!#?\/-&.+][)($|':)";
constexpr std::string_view NAME_LETTERS = "_ABCDEFGHIJKLMNOPQRSTU";
static_assert(NAME_PUNCTUATION.size() == NAME_LETTERS.size());

constexpr uint32_t CHECKSUM_START = 0xFFFFFFFF;
constexpr uint32_t CHECKSUM_POLYNOMIAL = 0x48728408;

class BYTE_SET {
public:
    constexpr explicit BYTE_SET(std::string_view members) {
        for (const char c : members) {
            m_is_member[static_cast<unsigned char>(c)] = true;
        }
    }

    constexpr bool contains(char c) const { return m_is_member[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, UCHAR_MAX + 1> m_is_member{};
};

constexpr BYTE_SET BLANKS(" ");
constexpr BYTE_SET WHITE_SPACE(" \t\n\r");
constexpr BYTE_SET ESCAPED_IN_EXPRESSIONS(R"(().[]\|)");

std::string_view trim_end(std::string_view text, const BYTE_SET& unwanted) {
    while (!text.empty() && unwanted.contains(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string trim(std::string_view text, const BYTE_SET& unwanted) {
    while (!text.empty() && unwanted.contains(text.front())) {
        text.remove_prefix(1);
    }
    return std::string(trim_end(text, unwanted));
}

char unescaped(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return c;
    }
}

// Returns the new length.
size_t resolve_escapes(char* text, size_t length) {
    size_t kept = 0;
    bool quoted = false;
    for (size_t i = 0; i < length; ++i) {
        if (quoted || text[i] != '\\') {
            quoted ^= text[i] == '"';
            text[kept++] = text[i];
        } else if (++i < length) {
            text[kept++] = unescaped(text[i]);
        }
    }
    return kept;
}

std::string expression_for(char wildcard) {
    if (wildcard == '*') {
        return ".*";
    }
    if (wildcard == '?') {
        return ".";
    }
    if (ESCAPED_IN_EXPRESSIONS.contains(wildcard)) {
        return {'\\', wildcard};
    }
    if (gen_ascii_isalpha(wildcard)) {
        return {'[', gen_ascii_tolower(wildcard), gen_ascii_toupper(wildcard), ']'};
    }
    return {wildcard};
}

uint32_t add_to_checksum(uint32_t checksum, char c) {
    checksum ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < CHAR_BIT; ++bit) {
        checksum = (checksum >> 1) ^ ((checksum & 1) != 0 ? CHECKSUM_POLYNOMIAL : 0);
    }
    return checksum;
}

void check_message_flags(uint32_t flags) {
    constexpr uint32_t FROM_TABLES = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE;
    constexpr const char* NO_TABLES =
        "gen_formatmessage: FORMAT_MESSAGE_FROM_SYSTEM and FORMAT_MESSAGE_FROM_HMODULE are not supported";
    GEN_CHECK_TEXT((flags & FROM_TABLES) != FROM_TABLES, NO_TABLES);
    GEN_CHECK_TEXT((flags & FORMAT_MESSAGE_FROM_STRING) != 0,
                   "gen_formatmessage: The FORMAT_MESSAGE_FROM_STRING flag must be used");
    GEN_CHECK_TEXT((flags & FROM_TABLES) == 0, NO_TABLES);
    GEN_CHECK_TEXT((flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == 0,
                   "gen_formatmessage: FORMAT_MESSAGE_MAX_WIDTH_MASK is not supported.\n");
}

uint32_t allocate_message(const std::string& message, char** buffer, uint32_t size) {
    *buffer = nullptr;
    if (message.empty()) {
        return 0;
    }
    const size_t length = std::max<size_t>(message.size(), size);
    *buffer = static_cast<char*>(std::calloc(length + 1, 1));
    if (*buffer == nullptr) {
        throw std::bad_alloc();
    }
    message.copy(*buffer, message.size());
    return static_cast<uint32_t>(length);
}

uint32_t store_message(const std::string& message, char* buffer, uint32_t size) {
    if (message.empty() || size == 0) {
        return 0;
    }
    const size_t length = message.copy(buffer, size - 1);
    buffer[length] = '\0';
    return static_cast<uint32_t>(length);
}

}  // namespace

bool gen_starts_with(const std::string& text, const std::string& prefix) {
    return text.starts_with(prefix);
}

bool gen_ends_with(const std::string& text, const std::string& suffix) {
    return text.ends_with(suffix);
}

void gen_itoa(int value, std::string& text, int radix) {
    GEN_CHECK(radix > 1);
    text = gen_itoa(value, radix);
}

std::string gen_remove_leading_and_trailing_spaces(const std::string& input) {
    return trim(input, BLANKS);
}

void gen_remove_leading_and_trailing_spaces(const std::string& input, std::string* output) {
    if (output != nullptr) {
        *output = trim(input, BLANKS);
    }
}

std::string gen_remove_leading_and_trailing_white_spaces(const std::string& input) {
    return trim(input, WHITE_SPACE);
}

void gen_remove_leading_and_trailing_white_spaces(const std::string& input, std::string* output) {
    if (output != nullptr) {
        *output = trim(input, WHITE_SPACE);
    }
}

std::string gen_repeat_str(const std::string& text, int num_reps) {
    GEN_CHECK(num_reps >= 0);
    std::string result;
    result.reserve(text.size() * static_cast<size_t>(num_reps));
    for (int i = 0; i < num_reps; ++i) {
        result += text;
    }
    return result;
}

void gen_process_escaped_quotes(std::string& text) {
    text.resize(resolve_escapes(text.data(), text.size()));
}

void gen_process_escaped_quotes(char* text) {
    if (text != nullptr) {
        text[resolve_escapes(text, std::strlen(text))] = '\0';
    }
}

bool gen_getline(std::istream* stream, std::string* line, char delimiter) {
    if (!stream->good()) {
        line->clear();
        return false;
    }
    std::getline(*stream, *line, delimiter);
    return true;
}

void gen_wildcard_to_reg_expr(std::string* wildcard, bool anchored) {
    GEN_CHECK(wildcard != 0);
    std::string expression;
    for (const char c : *wildcard) {
        expression += expression_for(c);
    }
    *wildcard = anchored ? '^' + expression + '$' : expression;
}

size_t gen_hash_next_size(size_t wanted) {
    // Every fourth prime is the largest below a power of two.
    const unsigned size = gen_find_prime(wanted, GEN_PRIME_STEP::DOUBLE);
    GEN_CHECK_TEXT(size != 0, "rval != 0");
    return size;
}

uint32_t gen_crc_string_to_dword(char* name) {
    const size_t length = trim_end(name, BLANKS).size();
    name[length] = '\0';
    uint32_t checksum = CHECKSUM_START;
    for (size_t i = 0; i < length; ++i) {
        if (const size_t place = NAME_PUNCTUATION.find(name[i]); place != std::string_view::npos) {
            name[i] = NAME_LETTERS[place];
        }
        checksum = add_to_checksum(checksum, name[i]);
    }
    return length == 0 ? 0 : checksum;
}

uint32_t gen_formatmessage(uint32_t flags, const void* source, uint32_t /*message_id*/, uint32_t /*language_id*/,
                           char* buffer, uint32_t size, va_list arguments) {
    check_message_flags(flags);
    const auto* format = static_cast<const char*>(source);
    std::string message;
    if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0) {
        message = format;
    } else {
        gen_formatmessage(message, format, arguments);
    }
    return (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0
               ? allocate_message(message, reinterpret_cast<char**>(buffer), size)
               : store_message(message, buffer, size);
}
