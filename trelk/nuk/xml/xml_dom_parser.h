#pragma once

#include <memory>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/sax/ErrorHandler.hpp>

#include "trelk/nuk/xml/xml_export.h"

// Parses files, one after the other, into document trees. It reads what xml_parse reads, and as little besides.
// One thread at a time for each object.
class XML_EXPORT XML_DOM_PARSER {
public:
    XML_DOM_PARSER();
    ~XML_DOM_PARSER();
    XML_DOM_PARSER(const XML_DOM_PARSER&) = delete;
    XML_DOM_PARSER& operator=(const XML_DOM_PARSER&) = delete;

    // The document belongs to this object and lasts until its next parse. Without an error handler of the caller's,
    // a fatal error gives null. With one, such as an XML_ERROR_HANDLER, the handler hears of every error, and the
    // document after a fatal one is what was read before it (or null). Nothing that the parser throws leaves; what it
    // would have thrown reaches the handler as a fatal error. The bounds of xml_parse.h hold here too.
    // A schema name keeps its extension; a relative one is taken from the directory of the running module.
    xercesc::DOMDocument* xml_parse_dom(const char* path, bool encrypted, const char* schema_name = nullptr,
                                        xercesc::ErrorHandler* error_handler = nullptr);

private:
    struct STATE;
    std::unique_ptr<STATE> m_state;
};
