#include "trelk/nuk/xml/xml_content_handler.h"

#include "trelk/nuk/xml/internal/xml_unicode.h"

XML_CONTENT_HANDLER::XML_CONTENT_HANDLER(XML_CONTENT_HANDLER* parent)
    : m_parent(parent), m_locator(parent != nullptr ? parent->m_locator : nullptr) {}

void XML_CONTENT_HANDLER::characters(const XMLCh* text, XMLSize_t length) {
    const size_t room = length * XML_MAX_BYTES_PER_UNIT + 1;
    if (m_text.size() < room) {
        m_text.resize(room);
    }
    const size_t size = xml_to_utf8({text, length}, m_text);
    characters(m_text.data(), static_cast<unsigned int>(size));
}

void XML_CONTENT_HANDLER::startElement(const XMLCh*, const XMLCh* local_name, const XMLCh*,
                                       const xercesc::Attributes& attributes) {
    start_element(local_name, attributes);
}

void XML_CONTENT_HANDLER::endElement(const XMLCh*, const XMLCh* local_name, const XMLCh*) {
    end_element(local_name);
}

const char* XML_CONTENT_HANDLER::get_attribute_value(const xercesc::Attributes& attributes, const char16_t* name,
                                                     XML_BUFFER& buffer) {
    buffer = attributes.getValue(name);
    return buffer.c_str();
}
