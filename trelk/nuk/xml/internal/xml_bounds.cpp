#include "trelk/nuk/xml/internal/xml_bounds.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>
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
            unit(data[index]);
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
        unit(character);
    }
}

void XML_PREFIX_WATCH::text(const XMLCh* text) {
    for (; *text != 0; ++text) {
        unit(*text);
    }
}

void XML_PREFIX_WATCH::unit(uint32_t character) {
    const uint32_t before = m_last[0];
    const uint32_t last = m_last[1];
    m_last[0] = last;
    m_last[1] = character;
    const auto count_xmlns = [&] {
        if (character == static_cast<unsigned char>("xmlns"[m_xmlns_match])) {
            if (++m_xmlns_match == 5) {
                ++m_default_mappings;
                m_xmlns_match = 0;
            }
        } else {
            m_xmlns_match = character == 'x' ? 1 : 0;
        }
    };
    switch (m_state) {
        case STATE::TEXT:
            if (character == '<') {
                m_state = STATE::LESS;
            }
            return;
        case STATE::LESS:
            if (character == '/') {
                m_state = STATE::END_TAG;
            } else if (character == '!') {
                m_state = STATE::BANG;
            } else if (character == '?') {
                m_state = STATE::PI;
                m_last[1] = 0;
            } else {
                m_state = STATE::TAG;
                m_tag_mappings = 0;
                m_tag_prefixed = 0;
                m_name = 0;
                m_named = 0;
                m_in_element_name = true;
                m_closing_slash = false;
                tag_unit(character);
            }
            return;
        case STATE::BANG:
            m_state = character == '-' ? STATE::BANG_DASH : character == '[' ? STATE::CDATA : STATE::DOCTYPE;
            m_doctype_depth = 0;
            m_last[1] = 0;
            return;
        case STATE::BANG_DASH:
            m_state = character == '-' ? STATE::COMMENT : STATE::DOCTYPE;
            m_last[1] = 0;
            return;
        case STATE::COMMENT:
        case STATE::DOCTYPE_COMMENT:
        case STATE::CDATA:
        case STATE::PI:
        case STATE::DOCTYPE_PI: {
            // "-->", "]]>" and "?>" end them, and the document type goes on after its own.
            const bool instruction = m_state == STATE::PI || m_state == STATE::DOCTYPE_PI;
            const uint32_t closing = m_state == STATE::CDATA ? ']' : '-';
            if (character == '>' && (instruction ? last == '?' : before == closing && last == closing)) {
                const bool in_doctype = m_state == STATE::DOCTYPE_COMMENT || m_state == STATE::DOCTYPE_PI;
                m_state = in_doctype ? STATE::DOCTYPE : STATE::TEXT;
            }
            return;
        }
        case STATE::DOCTYPE:
            count_xmlns();
            if (character == '"' || character == '\'') {
                m_quote = character;
                m_state = STATE::DOCTYPE_QUOTE;
            } else if (character == '[') {
                ++m_doctype_depth;
            } else if (character == ']') {
                m_doctype_depth -= m_doctype_depth > 0 ? 1 : 0;
            } else if (character == '<' && m_doctype_depth > 0) {
                m_state = STATE::DOCTYPE_LESS;
            } else if (character == '>' && m_doctype_depth == 0) {
                m_state = STATE::TEXT;
            }
            return;
        case STATE::DOCTYPE_QUOTE:
            count_xmlns();
            if (character == m_quote) {
                m_state = STATE::DOCTYPE;
            }
            return;
        case STATE::DOCTYPE_LESS:
        case STATE::DOCTYPE_BANG:
        case STATE::DOCTYPE_BANG_DASH:
            // "<!--" begins a comment and "<?" an instruction; a declaration is read as the document type.
            if (m_state == STATE::DOCTYPE_LESS && character == '?') {
                m_state = STATE::DOCTYPE_PI;
                m_last[1] = 0;
            } else if (m_state == STATE::DOCTYPE_LESS && character == '!') {
                m_state = STATE::DOCTYPE_BANG;
            } else if (m_state == STATE::DOCTYPE_BANG && character == '-') {
                m_state = STATE::DOCTYPE_BANG_DASH;
            } else if (m_state == STATE::DOCTYPE_BANG_DASH && character == '-') {
                m_state = STATE::DOCTYPE_COMMENT;
                m_last[1] = 0;
            } else {
                m_state = STATE::DOCTYPE;
                m_last[1] = last;
                unit(character);
            }
            return;
        case STATE::END_TAG:
            if (character == '>') {
                m_state = STATE::TEXT;
                if (!m_open.empty()) {
                    m_open_mappings -= m_open.back();
                    m_open.pop_back();
                }
            }
            return;
        case STATE::TAG:
            tag_unit(character);
            return;
        case STATE::VALUE:
            if (character == m_quote) {
                m_state = STATE::TAG;
            }
            return;
    }
}

void XML_PREFIX_WATCH::tag_unit(uint32_t character) {
    if (is_space(character) || character == '/' || character == '>') {
        end_of_name();
        if (character == '>') {
            m_state = STATE::TEXT;
            if (!m_closing_slash) {  // else an empty element, which ends here
                m_open.push_back(m_tag_mappings);
                m_open_mappings += m_tag_mappings;
            }
        }
        m_closing_slash = character == '/';
        return;
    }
    m_closing_slash = false;
    if (character == '=') {
        end_of_name();
        attribute_named();
        return;
    }
    if (character == '"' || character == '\'') {
        m_quote = character;
        m_state = STATE::VALUE;
        return;
    }
    if (m_name == 0) {
        m_mapping_name = true;
        m_colon = false;
        m_named = 0;
    }
    if (m_name < 5) {
        m_mapping_name = m_mapping_name && character == static_cast<unsigned char>("xmlns"[m_name]);
    } else if (m_name == 5) {
        m_mapping_name = m_mapping_name && character == ':';
    }
    m_colon = m_colon || character == ':';
    m_name += m_name < UINT32_MAX ? 1 : 0;
}

void XML_PREFIX_WATCH::end_of_name() {
    if (m_name == 0) {
        return;
    }
    if (m_in_element_name) {
        m_in_element_name = false;
        m_named = 0;
    } else {
        m_named = m_mapping_name && m_name >= 5 ? 1 : m_colon ? 2 : 3;
    }
    m_name = 0;
}

void XML_PREFIX_WATCH::attribute_named() {
    const uint8_t named = std::exchange(m_named, 0);
    if (named == 1) {
        ++m_tag_mappings;
    } else if (named == 2) {
        ++m_tag_prefixed;
    } else {
        return;
    }
    // Xerces-C maps all prefixes of a tag before it resolves any of its attributes.
    m_most_prefixed = std::max(m_most_prefixed, m_tag_prefixed);
    const uint64_t levels = m_open.size() + m_open_mappings + m_tag_mappings + m_default_mappings + 1;
    m_tag_cost = std::max(m_tag_cost, m_tag_prefixed * levels);
}

XML_COUNTED_SOURCE::XML_COUNTED_SOURCE(const xercesc::InputSource& source, uint64_t size)
    : m_source(source), m_size(size) {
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
    if (m_prefixes != nullptr && m_prefixes->cost() > XML_LOOK_UPS_PER_BYTE * std::max(bytes(), XML_LOOK_UP_FLOOR)) {
        throw XML_REFUSED("Name-space look-ups are too many for the size of the document");
    }
}

void XML_BOUNDS::start_element(const XMLCh* name, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                               XMLSize_t count) {
    uint32_t mappings = 0;
    uint64_t prefixed = 0;
    uint64_t units = 0;
    uint64_t default_units = 0;
    for (XMLSize_t index = 0; index < count; ++index) {
        const xercesc::XMLAttr& attribute = *attributes.elementAt(index);
        const std::u16string_view qualified = attribute.getQName();
        if (qualified.starts_with(u"xmlns") && (qualified.size() == 5 || qualified[5] == u':')) {
            ++mappings;
        } else if (qualified.find(u':') != std::u16string_view::npos) {
            ++prefixed;
        }
        (attribute.getSpecified() ? units : default_units) += std::char_traits<char16_t>::length(attribute.getValue());
    }
    if (m_level_mappings.size() >= XML_MAX_NESTING) {
        throw XML_REFUSED("Elements are nested too deeply");
    }
    m_level_mappings.push_back(mappings);
    m_mappings += mappings;
    if (m_resolves_name_spaces) {
        m_look_ups += (m_level_mappings.size() + m_mappings) * (1 + prefixed);
        check_look_ups(m_look_ups, XML_ELEMENT_LOOK_UPS_PER_BYTE, XML_ELEMENT_LOOK_UP_FLOOR);
    }
    text(units);
    m_default_units += default_units;
    if (m_default_units > text_bound()) {
        throw XML_REFUSED("Attribute values that the document type defaults are too long for the size of the document");
    }
    if (m_builds_tree) {
        refuse_repeated(name, attributes, count);
        this->name(name);
        for (XMLSize_t index = 0; index < count; ++index) {
            this->name(attributes.elementAt(index)->getQName());
        }
    }
}

void XML_BOUNDS::check_look_ups(uint64_t look_ups, uint64_t per_byte, uint64_t floor) const {
    if (look_ups > per_byte * std::max(m_source.bytes(), floor)) {
        throw XML_REFUSED("Name-space look-ups are too many for the size of the document");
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

// A name's look-up walks its list down to it, and a new name's to the list's end.
void XML_BOUNDS::name(const XMLCh* name) {
    if (!m_builds_tree) {
        return;
    }
    auto found = m_names.find(std::u16string_view(name));
    if (found == m_names.end()) {
        found = m_names.emplace(name, m_names.size()).first;
    }
    m_name_steps += 1 + found->second / XML_DOM_NAME_LISTS;
    if (m_name_steps > XML_NAME_STEPS_PER_BYTE * std::max(m_source.bytes(), XML_NAME_STEP_FLOOR)) {
        throw XML_REFUSED("The document's names take too long to look up for its size");
    }
}

void XML_BOUNDS::entity(const XMLCh* name, const XMLCh* replacement) {
    if (!m_resolves_name_spaces || name == nullptr || replacement == nullptr) {
        return;
    }
    XML_PREFIX_WATCH tags;
    tags.text(replacement);
    if (tags.most_prefixed() != 0) {
        m_entities.insert_or_assign(name, ENTITY_TAGS{tags.most_prefixed(), tags.cost()});
    }
}

void XML_BOUNDS::entity_reference(const XMLCh* name) {
    const auto found = m_entities.find(std::u16string_view(name));
    if (found == m_entities.end()) {
        return;
    }
    const XML_PREFIX_WATCH* const document = m_source.prefixes();
    const uint64_t defaults = document != nullptr ? document->default_mappings() : 0;
    const uint64_t levels = m_level_mappings.size() + m_mappings + defaults;
    check_look_ups(found->second.most_prefixed * levels + found->second.own_cost, XML_LOOK_UPS_PER_BYTE,
                   XML_LOOK_UP_FLOOR);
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
void XML_BOUNDED<BASE>::startEntityReference(const xercesc::XMLEntityDecl& declaration) {
    if (m_bounds != nullptr) {
        m_bounds->entity_reference(declaration.getName());
    }
    BASE::startEntityReference(declaration);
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
            m_bounds->entity(declaration.getName(), declaration.getValue());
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
