#include "trelk/nuk/xml/xml_input_source.h"

#include <array>
#include <charconv>
#include <optional>
#include <xercesc/sax/SAXParseException.hpp>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ktl/ktl_zstream.h"

namespace {

using KEY = std::array<unsigned char, KTL_ZSTREAM_DEFAULT_KEY_LENGTH>;

std::optional<KEY> configured_key() {
    const std::string digits = cfg_get_value("xml_input_key");
    KEY key{};
    if (digits.size() != 2 * key.size()) {
        return std::nullopt;
    }
    const char* pair = digits.data();
    for (unsigned char& byte : key) {
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) {
            return std::nullopt;
        }
        pair += 2;
    }
    return key;
}

}  // namespace

XML_INPUT_STREAM::XML_INPUT_STREAM(const char* path, bool encrypted, bool* damaged)
    : m_stream(std::make_unique<KTL_ZIFSTREAM>()), m_damaged(damaged) {
    const std::optional<KEY> key = encrypted ? configured_key() : std::nullopt;
    m_stream->open(path, std::ios::in, key ? key->data() : nullptr, KTL_ZSTREAM_DEFAULT_KEY_LENGTH);
}

XML_INPUT_STREAM::~XML_INPUT_STREAM() = default;

XMLSize_t XML_INPUT_STREAM::readBytes(XMLByte* buffer, XMLSize_t capacity) {
    XMLSize_t count = 0;
    if (!m_stream->fail()) {
        count = m_stream->read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(capacity)).gcount();
        m_position += count;
    }
    if (m_damaged != nullptr && m_stream->last_error() != KTL_ZSTREAM_NO_ERROR) {
        *m_damaged = true;
    }
    return count;
}

xercesc::BinInputStream* XML_INPUT_SOURCE::makeStream() const {
    return new XML_INPUT_STREAM(m_path, m_encrypted, &m_damaged);
}

void XML_INPUT_SOURCE::report_damage(xercesc::ErrorHandler& errors) const {
    if (m_damaged) {
        errors.fatalError(xercesc::SAXParseException(u"the file is damaged, or its key is wrong", u"", u"", 0, 0));
    }
}
