// What one document may ask of a parse. Both are far beyond what sound documents need:
// - Elements nest at most XML_MAX_NESTING levels. Where a parse resolves name spaces (SAX always, DOM with a schema),
//   Xerces-C does so for every element by walking down the stack of open elements (ElemStack::mapPrefixToURI), so that
//   a deeper document would cost time in the square of its depth. The DOM parse without a schema resolves none and
//   would read deeper documents in linear time, but Xerces-C's own walks of a DOM (getTextContent, cloneNode, the
//   serializer) recurse once for each level and overflow a thread's stack long before memory runs out.
// - Entity references expand to at most XML_TEXT_PER_BYTE times as much text as the document has bytes (and at least
//   XML_TEXT_FLOOR units), which text without references never reaches.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/InputSource.hpp>

inline constexpr uint32_t XML_MAX_NESTING = 10000;
inline constexpr uint64_t XML_TEXT_PER_BYTE = 16;
inline constexpr uint64_t XML_TEXT_FLOOR = uint64_t{1} << 20;

// Thrown from inside a parse when a document crosses a bound; what() tells which.
class XML_BOUND_CROSSED : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input source that counts the bytes that the streams of another source deliver. The other source must outlive it.
class XML_COUNTED_SOURCE final : public xercesc::InputSource {
public:
    explicit XML_COUNTED_SOURCE(const xercesc::InputSource& source);

    xercesc::BinInputStream* makeStream() const override;
    uint64_t bytes() const { return m_bytes; }

private:
    const xercesc::InputSource& m_source;
    mutable uint64_t m_bytes = 0;
};

// The counts of one parse.
class XML_BOUNDS {
public:
    explicit XML_BOUNDS(const XML_COUNTED_SOURCE& source) : m_source(source) {}

    // These throw XML_BOUND_CROSSED.
    void enter();
    void leave() { --m_depth; }
    void text(uint64_t units);

private:
    const XML_COUNTED_SOURCE& m_source;
    uint32_t m_depth = 0;
    uint64_t m_units = 0;
};

// The readers of xml_parse and XML_DOM_PARSER, with the bounds of the parse under way, if any. The callbacks count
// and then hand on to the base.
template <class BASE>
class XML_BOUNDED final : public BASE {
public:
    void set_bounds(XML_BOUNDS* bounds) { m_bounds = bounds; }

    void startElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, const XMLCh* prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count, bool is_empty,
                      bool is_root) override;
    void endElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, bool is_root,
                    const XMLCh* prefix) override;
    void docCharacters(const XMLCh* text, XMLSize_t length, bool is_cdata) override;
    void ignorableWhitespace(const XMLCh* text, XMLSize_t length, bool is_cdata) override;

private:
    XML_BOUNDS* m_bounds = nullptr;
};

using XML_BOUNDED_SAX_READER = XML_BOUNDED<xercesc::SAX2XMLReaderImpl>;
using XML_BOUNDED_DOM_PARSER = XML_BOUNDED<xercesc::XercesDOMParser>;
