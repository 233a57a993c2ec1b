#include "trelk/nuk/xml/xml_dom_parser.h"

#include <gsl/util>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/xml/internal/xml_bounds.h"
#include "trelk/nuk/xml/internal/xml_message.h"
#include "trelk/nuk/xml/internal/xml_platform.h"
#include "trelk/nuk/xml/internal/xml_schema.h"
#include "trelk/nuk/xml/internal/xml_unicode.h"
#include "trelk/nuk/xml/xml_error_handler.h"
#include "trelk/nuk/xml/xml_input_source.h"

using xercesc::XercesDOMParser;

struct XML_DOM_PARSER::STATE {
    xercesc::SecurityManager limits;
    XML_BOUNDED_DOM_PARSER parser;
};

XML_DOM_PARSER::XML_DOM_PARSER() {
    xml_platform_initialize();
    m_state = std::make_unique<STATE>();
}

XML_DOM_PARSER::~XML_DOM_PARSER() {
    m_state.reset();
    xml_platform_terminate();
}

xercesc::DOMDocument* XML_DOM_PARSER::xml_parse_dom(const char* path, bool encrypted, const char* schema_name,
                                                    xercesc::ErrorHandler* error_handler) {
    const bool validate = schema_name != nullptr;
    const FIO_PATH schema = validate ? xml_schema_path(schema_name) : FIO_PATH();
    if (validate && !FIO_FILE_SYSTEM::exists(schema)) {
        xml_debug(XML_LEVEL_SUMMARY, "XML schema file, %s, does not exist.", schema.fullpath().c_str());
    }
    xml_util::FixedXMLEntityResolver resolver(schema);
    XML_ERROR_HANDLER own_errors;
    xercesc::ErrorHandler& errors = error_handler != nullptr ? *error_handler : own_errors;

    XML_BOUNDED_DOM_PARSER& parser = m_state->parser;
    const auto detach = gsl::finally([&] {
        parser.setEntityResolver(nullptr);
        parser.setErrorHandler(nullptr);
        parser.set_bounds(nullptr);
    });
    parser.resetDocumentPool();
    parser.setSecurityManager(&m_state->limits);
    parser.setDisableDefaultEntityResolution(true);
    parser.setValidationScheme(validate ? XercesDOMParser::Val_Always : XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(validate);
    parser.setEntityResolver(&resolver);
    parser.setExternalNoNamespaceSchemaLocation(validate ? resolver.location() : nullptr);
    parser.setDoSchema(validate);
    parser.setDoNamespaces(validate);
    parser.setErrorHandler(&errors);

    const XML_INPUT_SOURCE source(path, encrypted);
    const XML_COUNTED_SOURCE counted(source);
    XML_BOUNDS bounds(counted);
    parser.set_bounds(&bounds);
    try {
        parser.parse(counted);
    } catch (const XML_BOUND_CROSSED& crossed) {
        // The document so far stays, as after any other fatal error.
        errors.fatalError(
            xercesc::SAXParseException(xml_to_utf16(crossed.what()).c_str(), u"", xml_to_utf16(path).c_str(), 0, 0));
    }
    source.report_damage(errors);

    if (validate && error_handler == nullptr) {
        xml_debug(XML_LEVEL_SUMMARY,
                  "Parsing of %s resulted in %d errors.  Enable level 3 XML debug messages for details.", path,
                  static_cast<int>(own_errors.get_fatal_error_count() + own_errors.get_error_count()));
    }
    return parser.getDocument();
}
