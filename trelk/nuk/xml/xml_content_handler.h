#pragma once

#include <string>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>

#include "trelk/nuk/xml/xml_buffer.h"
#include "trelk/nuk/xml/xml_export.h"

// Receives the elements and texts of a document from xml_parse. Derive from it and implement the three pure operations.
// A parse neither owns nor deletes a handler. One parse at a time for each handler.
class XML_EXPORT XML_CONTENT_HANDLER : public xercesc::ContentHandler {
public:
    // Takes over the parent's document locator, if there is a parent.
    explicit XML_CONTENT_HANDLER(XML_CONTENT_HANDLER* parent = nullptr);

    void characters(const XMLCh* text, XMLSize_t length) override;
    void endDocument() override {}
    void endElement(const XMLCh* uri, const XMLCh* local_name, const XMLCh* qualified_name) override;
    void ignorableWhitespace(const XMLCh* /*text*/, XMLSize_t /*length*/) override {}
    void processingInstruction(const XMLCh* /*target*/, const XMLCh* /*data*/) override {}
    void setDocumentLocator(const xercesc::Locator* locator) override { m_locator = locator; }
    void startDocument() override {}
    void startElement(const XMLCh* uri, const XMLCh* local_name, const XMLCh* qualified_name,
                      const xercesc::Attributes& attributes) override;
    void startPrefixMapping(const XMLCh* /*prefix*/, const XMLCh* /*uri*/) override {}
    void endPrefixMapping(const XMLCh* /*prefix*/) override {}
    void skippedEntity(const XMLCh* /*name*/) override {}

    // Names come without their name-space prefix.
    virtual void start_element(const char16_t* name, const xercesc::Attributes& attributes) = 0;
    virtual void end_element(const char16_t* name) = 0;

    // UTF-8 with a closing NUL; the length is in bytes. One text may arrive in several pieces.
    virtual void characters(const char* text, unsigned int length) = 0;

    // The value of the attribute with that qualified name, empty when it is missing. The text lives in the buffer.
    static const char* get_attribute_value(const xercesc::Attributes& attributes, const char16_t* name,
                                           XML_BUFFER& buffer);

    // Errors that the handler itself finds in the content. Those of the handler given to xml_parse count in its result.
    unsigned int get_error_count() const { return m_error_count; }
    void increment_error_count() { ++m_error_count; }
    void reset_error_count() { m_error_count = 0; }
    bool content_had_errors() const { return m_error_count != 0; }

    // Null outside a parse.
    xercesc::SAX2XMLReader* get_parser() const { return m_parser; }
    void set_parser(xercesc::SAX2XMLReader* parser) { m_parser = parser; }

protected:
    XML_CONTENT_HANDLER* m_parent;
    const xercesc::Locator* m_locator;  // valid during the parse only

private:
    xercesc::SAX2XMLReader* m_parser = nullptr;
    unsigned int m_error_count = 0;
    std::string m_text;  // reused for every conversion
};
