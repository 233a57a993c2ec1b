#include "trelk/nuk/xml/xml_buffer.h"

#include "trelk/nuk/xml/internal/xml_unicode.h"

XML_BUFFER& XML_BUFFER::operator=(const char16_t* text) {
    const std::u16string_view units = text != nullptr ? text : u"";
    m_heap.reset();
    const size_t size = xml_to_utf8(units, m_inline);
    if (size > INLINE_SIZE) {
        m_heap = std::make_unique<char[]>(size + 1);
        xml_to_utf8(units, {m_heap.get(), size + 1});
    }
    return *this;
}
