#include "trelk/nuk/xml/xml_writer.h"

#include <unicode/utf8.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <string_view>

namespace {

constexpr int INDENT_PER_LEVEL = 4;

constinit int g_depth = 0;

constexpr std::string_view REPLACEMENT = "\uFFFD";

void indent(std::ostream& out) {
    out << std::setw(g_depth * INDENT_PER_LEVEL) << "";
}

// The bytes that stand for themselves in text and in attribute values.
constexpr std::array<bool, 256> PLAIN = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte) {
        plain[byte] = byte != '"' && byte != '&' && byte != '\'' && byte != '<' && byte != '>';
    }
    return plain;
}();

// The first byte from `at` on that does not stand for itself, or the end. Most text has none, so that this looks at
// sixteen bytes at a time; as signed bytes, those of 0x80 and more are below 0x20 too.
int64_t next_special(std::string_view text, int64_t at) {
    constexpr int64_t WORD = 16;
    using BYTES = signed char __attribute__((vector_size(WORD)));
    const auto length = static_cast<int64_t>(text.size());
    // The bytes of a word that are special are 0xFF, the others 0; the last word may overlap the one before.
    const auto specials = [&](int64_t start) {
        BYTES word;
        std::memcpy(&word, text.data() + start, sizeof word);
        const BYTES special =
            (word < 0x20) | (word == '"') | (word == '&') | (word == '\'') | (word == '<') | (word == '>');
        unsigned __int128 bytes = 0;
        std::memcpy(&bytes, &special, sizeof bytes);
        return bytes;
    };
    // The index of the first special byte of a word that has one.
    const auto first = [](unsigned __int128 bytes) {
        const auto low = static_cast<uint64_t>(bytes);
        return (low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<uint64_t>(bytes >> 64))) / 8;
    };
    if (length >= WORD) {
        for (; at + 4 * WORD <= length; at += 4 * WORD) {
            if ((specials(at) | specials(at + WORD) | specials(at + 2 * WORD) | specials(at + 3 * WORD)) != 0) {
                break;
            }
        }
        for (; at + WORD <= length; at += WORD) {
            if (const unsigned __int128 bytes = specials(at)) {
                return at + first(bytes);
            }
        }
        if (at < length) {
            const unsigned __int128 bytes = specials(length - WORD) >> (8 * (at - (length - WORD)));
            return bytes != 0 ? at + first(bytes) : length;
        }
        return at;
    }
    while (at < length && PLAIN[static_cast<unsigned char>(text[at])]) {
        ++at;
    }
    return at;
}

// What a byte below 128 becomes; empty for one that stands for itself.
std::string_view replacement_of(unsigned char byte, bool in_attribute) {
    switch (byte) {
        case '"':
            return "&quot;";
        case '&':
            return "&amp;";
        case '\'':
            return "&apos;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '\r':  // a parser makes line ends of it, also in text
            return "&#13;";
        case '\n':  // and blanks of these in attribute values
            return in_attribute ? "&#10;" : "";
        case '\t':
            return in_attribute ? "&#9;" : "";
        default:
            return byte < 0x20 ? REPLACEMENT : "";
    }
}

// XML 1.0 has no way to write the other control characters, the two non-characters U+FFFE and U+FFFF, or bytes that
// are not UTF-8; each becomes U+FFFD, so that what is written can always be read.
void write_escaped(std::ostream& out, std::string_view text, bool in_attribute) {
    int64_t run = 0;  // the start of the bytes that stand for themselves
    int64_t at = 0;
    const auto length = static_cast<int64_t>(text.size());
    while ((at = next_special(text, at)) < length) {
        const auto byte = static_cast<unsigned char>(text[at]);
        int64_t next = at + 1;
        std::string_view written;
        if (byte < 0x80) {
            written = replacement_of(byte, in_attribute);
        } else {
            next = at;
            UChar32 character = 0;
            U8_NEXT(text.data(), next, length, character);
            if (character < 0 || character == 0xFFFE || character == 0xFFFF) {
                written = REPLACEMENT;
            }
        }
        if (!written.empty()) {
            out.write(text.data() + run, at - run);
            out << written;
            run = next;
        }
        at = next;
    }
    out.write(text.data() + run, at - run);
}

}  // namespace

void XML_WRITER::start(std::ostream& out) const {
    indent(out);
    out << '<' << m_name;
    for (const auto& [name, value] : m_attributes) {
        out << ' ' << name << "=\"";
        write_escaped(out, value, true);
        out << '"';
    }
    out << (m_type == XML_EMPTY_ELEMENT ? "/>" : ">") << (m_type == XML_TEXT_ELEMENT ? "" : "\n");
    ++g_depth;
}

void XML_WRITER::end(std::ostream& out) const {
    --g_depth;
    if (m_type == XML_PARENT_ELEMENT) {
        indent(out);
    }
    if (m_type != XML_EMPTY_ELEMENT) {
        out << "</" << m_name << ">\n";
    }
}

void xml_escape(std::ostream& out, const std::string& text) {
    write_escaped(out, text, false);
}

void xml_escape(std::ostream& out, const char* text) {
    if (text != nullptr) {
        write_escaped(out, text, false);
    }
}
