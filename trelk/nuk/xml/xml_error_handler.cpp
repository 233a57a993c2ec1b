#include "trelk/nuk/xml/xml_error_handler.h"

#include <xercesc/sax/SAXParseException.hpp>

#include "trelk/nuk/xml/internal/xml_message.h"
#include "trelk/nuk/xml/xml_buffer.h"

namespace {

void report(const char* kind, const xercesc::SAXParseException& problem) {
    xml_debug(XML_LEVEL_DETAIL, "%s: %s at line: %llu", kind, XML_BUFFER(problem.getMessage()).c_str(),
              static_cast<unsigned long long>(problem.getLineNumber()));
}

}  // namespace

void XML_ERROR_HANDLER::warning(const xercesc::SAXParseException& problem) {
    ++m_warnings;
    report("Warning", problem);
}

void XML_ERROR_HANDLER::error(const xercesc::SAXParseException& problem) {
    ++m_errors;
    report("Error", problem);
}

void XML_ERROR_HANDLER::fatalError(const xercesc::SAXParseException& problem) {
    ++m_fatal_errors;
    report("Fatal Error", problem);
}
