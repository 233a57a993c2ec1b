#include "trelk/nuk/err/err_service_request.h"

#include <boost/locale/utf.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstring>
#include <ctime>
#include <iterator>
#include <sstream>

#include "trelk/nuk/ver/ver_build.h"

namespace {

namespace utf = boost::locale::utf;
using UTF8 = utf::utf_traits<char>;

constexpr utf::code_point REPLACEMENT_CHARACTER = 0xFFFD;

// The characters that an XML 1.0 document may hold. Surrogates never come out of the decoder.
bool is_xml_character(utf::code_point code) {
    return code >= 0x20 ? code != 0xFFFE && code != 0xFFFF : code == '\t' || code == '\n' || code == '\r';
}

// Texts come from anywhere, a failing program's memory included, and the file declares UTF-8: each byte that begins
// no character, and each character that XML does not allow, becomes U+FFFD.
std::string xml_text(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (auto position = text.begin(); position != text.end();) {
        const auto start = position;
        utf::code_point code = UTF8::decode(position, text.end());
        if (code == utf::illegal || code == utf::incomplete) {
            code = REPLACEMENT_CHARACTER;
            position = start + 1;
        } else if (!is_xml_character(code)) {
            code = REPLACEMENT_CHARACTER;
        }
        UTF8::encode(code, std::back_inserter(valid));
    }
    return valid;
}

size_t utf8_length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string err_service_request_text(std::initializer_list<ERR_SERVICE_REQUEST_ELEMENT> elements) {
    namespace tree = boost::property_tree;
    tree::ptree document;
    document.add_child("internal_error", tree::ptree());  // even without elements
    for (const ERR_SERVICE_REQUEST_ELEMENT& element : elements) {
        document.put(element.key, xml_text(element.text));
    }
    document.put("internal_error.version", xml_text(ver_get_full_version(true)));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    tree::write_xml(text, document, tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    return std::move(text).str();
}

std::string_view err_utf8_prefix(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    // Back to the byte that begins the character at the cut; a character is at most four bytes long.
    size_t start = limit;
    while (start > 0 && limit - start < 3 && is_continuation(text[start])) {
        --start;
    }
    const bool splits = start < limit && start + utf8_length(static_cast<unsigned char>(text[start])) > limit;
    return text.substr(0, splits ? start : limit);
}

std::string err_service_request_date() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    return {text, std::strcspn(text, "\n")};
}
