#include "trelk/nuk/xml/internal/xml_bounds.h"

#include <algorithm>
#include <memory>
#include <xercesc/util/BinInputStream.hpp>

namespace {

class COUNTING_STREAM final : public xercesc::BinInputStream {
public:
    COUNTING_STREAM(xercesc::BinInputStream* stream, uint64_t& bytes) : m_stream(stream), m_bytes(bytes) {}

    XMLFilePos curPos() const override { return m_stream->curPos(); }
    XMLSize_t readBytes(XMLByte* buffer, XMLSize_t capacity) override {
        const XMLSize_t count = m_stream->readBytes(buffer, capacity);
        m_bytes += count;
        return count;
    }
    const XMLCh* getContentType() const override { return m_stream->getContentType(); }
    const XMLCh* getEncoding() const override { return m_stream->getEncoding(); }

private:
    const std::unique_ptr<xercesc::BinInputStream> m_stream;
    uint64_t& m_bytes;
};

}  // namespace

XML_COUNTED_SOURCE::XML_COUNTED_SOURCE(const xercesc::InputSource& source) : m_source(source) {
    setEncoding(source.getEncoding());
    setPublicId(source.getPublicId());
    setSystemId(source.getSystemId());
    setIssueFatalErrorIfNotFound(source.getIssueFatalErrorIfNotFound());
}

xercesc::BinInputStream* XML_COUNTED_SOURCE::makeStream() const {
    xercesc::BinInputStream* const stream = m_source.makeStream();
    return stream != nullptr ? new COUNTING_STREAM(stream, m_bytes) : nullptr;
}

void XML_BOUNDS::enter() {
    if (++m_depth > XML_MAX_NESTING) {
        throw XML_BOUND_CROSSED("Elements are nested too deeply");
    }
}

void XML_BOUNDS::text(uint64_t units) {
    m_units += units;
    if (m_units > XML_TEXT_PER_BYTE * std::max(m_source.bytes(), XML_TEXT_FLOOR)) {
        throw XML_BOUND_CROSSED("Entity references expand to too much text");
    }
}

template <class BASE>
void XML_BOUNDED<BASE>::startElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, const XMLCh* prefix,
                                     const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count,
                                     bool is_empty, bool is_root) {
    if (m_bounds != nullptr) {
        m_bounds->enter();
        if (is_empty) {
            m_bounds->leave();
        }
    }
    BASE::startElement(declaration, uri, prefix, attributes, count, is_empty, is_root);
}

template <class BASE>
void XML_BOUNDED<BASE>::endElement(const xercesc::XMLElementDecl& declaration, unsigned int uri, bool is_root,
                                   const XMLCh* prefix) {
    if (m_bounds != nullptr) {
        m_bounds->leave();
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

template class XML_BOUNDED<xercesc::SAX2XMLReaderImpl>;
template class XML_BOUNDED<xercesc::XercesDOMParser>;
