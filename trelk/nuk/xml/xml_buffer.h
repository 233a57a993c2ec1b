#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "trelk/nuk/xml/xml_export.h"

// One of the parser's UTF-16 texts as UTF-8. Up to 512 bytes need no allocation; a longer text is never cut.
class XML_EXPORT XML_BUFFER {
public:
    XML_BUFFER() { m_inline[0] = '\0'; }
    explicit XML_BUFFER(const char16_t* text) { *this = text; }

    // Null gives the empty text.
    XML_BUFFER& operator=(const char16_t* text);

    // Valid until the next assignment.
    const char* c_str() const { return m_heap ? m_heap.get() : m_inline.data(); }

private:
    static constexpr size_t INLINE_SIZE = 512;

    std::array<char, INLINE_SIZE + 1> m_inline;
    std::unique_ptr<char[]> m_heap;
};
