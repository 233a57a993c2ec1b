#include "trelk/nuk/xml/internal/xml_bounds.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <xercesc/sax2/DeclHandler.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include "trelk/nuk/xml/xml_buffer.h"

namespace {

class COUNTING_STREAM final : public xercesc::BinInputStream {
public:
    COUNTING_STREAM(xercesc::BinInputStream* stream, uint64_t& bytes, const XML_COUNTED_SOURCE& source)
        : m_stream(stream), m_bytes(bytes), m_source(source) {}

    XMLFilePos curPos() const override { return m_stream->curPos(); }
    XMLSize_t readBytes(XMLByte* buffer, XMLSize_t capacity) override {
        const XMLSize_t count = m_stream->readBytes(buffer, capacity);
        m_bytes += count;
        if (XML_PREFIX_WATCH* const prefixes = m_source.prefixes(); prefixes != nullptr) {
            prefixes->bytes(buffer, count);
            m_source.check_prefixes();
        }
        return count;
    }

    const XMLCh* getContentType() const override { return m_stream->getContentType(); }
    const XMLCh* getEncoding() const override { return m_stream->getEncoding(); }

private:
    const std::unique_ptr<xercesc::BinInputStream> m_stream;
    uint64_t& m_bytes;
    const XML_COUNTED_SOURCE& m_source;
};

// Only so that the reader hears of the document's declarations, entities among them.
class NO_DECLARATIONS final : public xercesc::DeclHandler {
public:
    void elementDecl(const XMLCh*, const XMLCh*) override {}
    void attributeDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}
    void internalEntityDecl(const XMLCh*, const XMLCh*) override {}
    void externalEntityDecl(const XMLCh*, const XMLCh*, const XMLCh*) override {}
};

NO_DECLARATIONS no_declarations;

bool is_space(uint32_t character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

}  // namespace

void XML_PREFIX_WATCH::bytes(const unsigned char* data, size_t count) {
    if (m_width < 0 && count > 0) {
        const auto starts = [&](std::initializer_list<unsigned char> bytes) {
            return count >= bytes.size() && std::equal(bytes.begin(), bytes.end(), data);
        };
        m_width = 1;
        if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0x00, 0x00, 0x00, 0x3C})) {
            m_width = 4;
            m_big_endian = true;
        } else if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x3C, 0x00, 0x00, 0x00})) {
            m_width = 4;
        } else if (starts({0xFE, 0xFF}) || starts({0x00, 0x3C, 0x00, 0x3F})) {
            m_width = 2;
            m_big_endian = true;
        } else if (starts({0xFF, 0xFE}) || starts({0x3C, 0x00, 0x3F, 0x00})) {
            m_width = 2;
        } else if (starts({0x4C, 0x6F, 0xA7, 0x94})) {
            m_width = 0;  // EBCDIC, whose '<' is another byte; its tags are bounded only once they reach us
        }
    }
    if (m_width == 1) {
        for (size_t index = 0; index < count; ++index) {
            unit(m_document, data[index], false);
        }
        return;
    }
    if (m_width <= 0) {
        return;
    }
    const auto width = static_cast<size_t>(m_width);
    for (size_t index = 0; index < count; ++index) {
        m_partial[m_partial_count++] = data[index];
        if (m_partial_count < width) {
            continue;
        }
        m_partial_count = 0;
        uint32_t character = 0;
        for (size_t byte = 0; byte < width; ++byte) {
            character |= uint32_t{m_partial[m_big_endian ? width - 1 - byte : byte]} << (8 * byte);
        }
        unit(m_document, character, false);
    }
}

void XML_PREFIX_WATCH::entity(const XMLCh* text) {
    LEXER lexer;
    for (; *text != 0; ++text) {
        unit(lexer, *text, true);
    }
}

uint64_t XML_PREFIX_WATCH::cost() const {
    return std::max(m_tag_cost, m_entity_prefixed * (m_mappings + m_depth + 1));
}

void XML_PREFIX_WATCH::unit(LEXER& lexer, uint32_t character, bool entity) {
    if (character == '<') {
        lexer = LEXER{};
        lexer.after_less = true;
        lexer.last = character;
        return;
    }
    if (!entity) {
        if (lexer.after_less && character == '/') {
            m_depth -= m_depth > 0 ? 1 : 0;
        } else if (lexer.after_less && character != '!' && character != '?') {
            ++m_depth;
        } else if (character == '>' && lexer.last == '/') {
            m_depth -= m_depth > 0 ? 1 : 0;
        }
    }
    lexer.after_less = false;
    lexer.last = character;
    const auto kind = [&]() -> uint8_t {
        if (lexer.name >= 5 && lexer.mapping) {
            return 1;
        }
        return lexer.colon ? 2 : 3;
    };
    if (character == '=') {
        const uint8_t named = lexer.name > 0 ? kind() : lexer.pending;
        lexer.name = 0;
        lexer.pending = 0;
        if (named == 1) {
            ++m_mappings;
        } else if (named == 2) {
            ++lexer.prefixed;
        } else {
            return;
        }
        if (entity) {
            m_entity_prefixed = std::max(m_entity_prefixed, lexer.prefixed);
        } else {
            m_tag_cost = std::max(m_tag_cost, lexer.prefixed * (m_mappings + m_depth + 1));
        }
        return;
    }
    if (is_space(character)) {
        if (lexer.name > 0) {
            lexer.pending = kind();
            lexer.name = 0;
        }
        return;
    }
    if (character == '>' || character == '"' || character == '\'' || character == '/') {
        lexer.name = 0;
        lexer.pending = 0;
        return;
    }
    if (lexer.name == 0) {
        lexer.pending = 0;
        lexer.mapping = true;
        lexer.colon = false;
    }
    if (lexer.name < 5) {
        lexer.mapping = lexer.mapping && character == static_cast<unsigned char>("xmlns"[lexer.name]);
    }
    lexer.colon = lexer.colon || character == ':' || character == '&';
    lexer.name += lexer.name < UINT32_MAX ? 1 : 0;
}

XML_COUNTED_SOURCE::XML_COUNTED_SOURCE(const xercesc::InputSource& source) : m_source(source) {
    setEncoding(source.getEncoding());
    setPublicId(source.getPublicId());
    setSystemId(source.getSystemId());
    setIssueFatalErrorIfNotFound(source.getIssueFatalErrorIfNotFound());
}

xercesc::BinInputStream* XML_COUNTED_SOURCE::makeStream() const {
    xercesc::BinInputStream* const stream = m_source.makeStream();
    if (stream == nullptr) {
        return nullptr;
    }
    return new COUNTING_STREAM(stream, m_bytes, *this);
}

void XML_COUNTED_SOURCE::check_prefixes() const {
    if (m_prefixes != nullptr && m_prefixes->cost() > XML_LOOK_UPS_PER_BYTE * std::max(m_bytes, XML_LOOK_UP_FLOOR)) {
        throw XML_REFUSED("Name-space look-ups are too many for the size of the document");
    }
}

void XML_BOUNDS::start_element(const XMLCh* name, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                               XMLSize_t count) {
    uint32_t mappings = 0;
    uint64_t prefixed = 0;
    uint64_t units = 0;
    for (XMLSize_t index = 0; index < count; ++index) {
        const xercesc::XMLAttr& attribute = *attributes.elementAt(index);
        const std::u16string_view qualified = attribute.getQName();
        if (qualified.starts_with(u"xmlns") && (qualified.size() == 5 || qualified[5] == u':')) {
            ++mappings;
        } else if (qualified.find(u':') != std::u16string_view::npos) {
            ++prefixed;
        }
        units += std::char_traits<char16_t>::length(attribute.getValue());
    }
    if (m_level_mappings.size() >= XML_MAX_NESTING) {
        throw XML_REFUSED("Elements are nested too deeply");
    }
    m_level_mappings.push_back(mappings);
    m_mappings += mappings;
    if (m_resolves_name_spaces) {
        m_look_ups += (m_level_mappings.size() + m_mappings) * (1 + prefixed);
        if (m_look_ups > XML_LOOK_UPS_PER_BYTE * std::max(m_source.bytes(), XML_LOOK_UP_FLOOR)) {
            throw XML_REFUSED("Name-space look-ups are too many for the size of the document");
        }
    }
    text(units);
    if (m_builds_tree) {
        refuse_repeated(name, attributes, count);
        this->name(name);
        for (XMLSize_t index = 0; index < count; ++index) {
            this->name(attributes.elementAt(index)->getQName());
        }
    }
}

void XML_BOUNDS::refuse_repeated(const XMLCh* element, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                                 XMLSize_t count) {
    const auto name = [&](XMLSize_t index) { return std::u16string_view(attributes.elementAt(index)->getQName()); };
    const auto refuse = [&](XMLSize_t index) {
        throw XML_REFUSED(std::string("attribute '") + XML_BUFFER(name(index).data()).c_str() +
                          "' is already specified for element '" + XML_BUFFER(element).c_str() + "'");
    };
    if (count <= 16) {
        for (XMLSize_t index = 1; index < count; ++index) {
            for (XMLSize_t before = 0; before < index; ++before) {
                if (name(index) == name(before)) {
                    refuse(index);
                }
            }
        }
        return;
    }
    std::unordered_set<std::u16string_view> seen;
    seen.reserve(count);
    for (XMLSize_t index = 0; index < count; ++index) {
        if (!seen.insert(name(index)).second) {
            refuse(index);
        }
    }
}

void XML_BOUNDS::end_element() {
    if (!m_level_mappings.empty()) {
        m_mappings -= m_level_mappings.back();
        m_level_mappings.pop_back();
    }
}

uint64_t XML_BOUNDS::text_bound() const {
    return XML_TEXT_PER_BYTE * std::max(m_source.bytes(), XML_TEXT_FLOOR);
}

void XML_BOUNDS::text(uint64_t units) {
    m_units += units;
    if (m_units > text_bound()) {
        throw XML_REFUSED("Entity references expand to too much text");
    }
}

void XML_BOUNDS::name(const XMLCh* name) {
    if (!m_builds_tree || m_names.contains(std::u16string_view(name))) {
        return;
    }
    if (m_names.size() >= XML_MAX_NAMES) {
        throw XML_REFUSED("The document has too many different names");
    }
    m_names.emplace(name);
}

void XML_BOUNDS::entity(const XMLCh* replacement) {
    if (XML_PREFIX_WATCH* const prefixes = m_source.prefixes(); prefixes != nullptr && replacement != nullptr) {
        prefixes->entity(replacement);
        m_source.check_prefixes();
    }
}

void XML_BOUNDS::allocation(size_t bytes) {
    // A text grows by doubling its buffer.
    if (bytes / (2 * sizeof(XMLCh)) > text_bound()) {
        m_memory_refused = "Entity references expand to too much text";
        throw xercesc::OutOfMemoryException();
    }
}

xercesc::MemoryManager* XML_BOUNDED_MEMORY::getExceptionMemoryManager() {
    return xercesc::XMLPlatformUtils::fgMemoryManager;
}

void* XML_BOUNDED_MEMORY::allocate(XMLSize_t size) {
    if (m_bounds != nullptr) {
        m_bounds->allocation(size);
    }
    return xercesc::XMLPlatformUtils::fgMemoryManager->allocate(size);
}

void XML_BOUNDED_MEMORY::deallocate(void* pointer) {
    xercesc::XMLPlatformUtils::fgMemoryManager->deallocate(pointer);
}

template <>
XML_BOUNDED<xercesc::SAX2XMLReaderImpl>::XML_BOUNDED(XML_BOUNDED_MEMORY& memory) : SAX2XMLReaderImpl(&memory) {
    // The reader hands entity declarations on only while it has a handler for them.
    setDeclarationHandler(&no_declarations);
}

template <>
XML_BOUNDED<xercesc::XercesDOMParser>::XML_BOUNDED(XML_BOUNDED_MEMORY& memory) : XercesDOMParser(nullptr, &memory) {}

template <class BASE>
void XML_BOUNDED<BASE>::startElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, const XMLCh* prefix,
                                     const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count,
                                     bool is_empty, bool is_root) {
    if (m_bounds != nullptr) {
        m_bounds->start_element(declaration.getFullName(), attributes, count);
    }
    if (!is_empty) {
        BASE::startElement(declaration, uri, prefix, attributes, count, is_empty, is_root);
        return;
    }
    // The DOM parser ends an empty element itself, the SAX reader leaves that to the scanner.
    m_closing_empty = true;
    BASE::startElement(declaration, uri, prefix, attributes, count, is_empty, is_root);
    if (m_closing_empty) {
        m_closing_empty = false;
        if (m_bounds != nullptr) {
            m_bounds->end_element();
        }
    }
}

template <class BASE>
void XML_BOUNDED<BASE>::endElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, bool is_root,
                                   const XMLCh* prefix) {
    m_closing_empty = false;
    if (m_bounds != nullptr) {
        m_bounds->end_element();
    }
    BASE::endElement(declaration, uri, is_root, prefix);
}

template <class BASE>
void XML_BOUNDED<BASE>::docCharacters(const XMLCh* text, XMLSize_t length, bool is_cdata) {
    if (m_bounds != nullptr) {
        m_bounds->text(length);
    }
    BASE::docCharacters(text, length, is_cdata);
}

template <class BASE>
void XML_BOUNDED<BASE>::ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool is_cdata) {
    if (m_bounds != nullptr) {
        m_bounds->text(length);
    }
    BASE::ignorableWhitespace(text, length, is_cdata);
}

template <class BASE>
void XML_BOUNDED<BASE>::entityDecl(const xercesc::DTDEntityDecl& declaration, bool is_parameter, bool is_ignored) {
    if (m_bounds != nullptr) {
        m_bounds->name(declaration.getName());
        if (!is_parameter) {
            m_bounds->entity(declaration.getValue());
        }
    }
    BASE::entityDecl(declaration, is_parameter, is_ignored);
}

template <class BASE>
void XML_BOUNDED<BASE>::notationDecl(const xercesc::XMLNotationDecl& declaration, bool is_ignored) {
    if (m_bounds != nullptr) {
        m_bounds->name(declaration.getName());
    }
    BASE::notationDecl(declaration, is_ignored);
}

template <class BASE>
void XML_BOUNDED<BASE>::startAttList(const xercesc::DTDElementDecl& declaration) {
    if (m_bounds != nullptr) {
        m_bounds->name(declaration.getFullName());
    }
    BASE::startAttList(declaration);
}

template <class BASE>
void XML_BOUNDED<BASE>::attDef(const xercesc::DTDElementDecl& element, const xercesc::DTDAttDef& attribute,
                               bool ignoring) {
    if (m_bounds != nullptr) {
        m_bounds->name(attribute.getFullName());
    }
    BASE::attDef(element, attribute, ignoring);
}

template class XML_BOUNDED<xercesc::SAX2XMLReaderImpl>;
template class XML_BOUNDED<xercesc::XercesDOMParser>;
