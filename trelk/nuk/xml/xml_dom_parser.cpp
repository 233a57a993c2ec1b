#include "trelk/nuk/xml/xml_dom_parser.h"

#include <gsl/util>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/xml/internal/xml_bounds.h"
#include "trelk/nuk/xml/internal/xml_message.h"
#include "trelk/nuk/xml/internal/xml_platform.h"
#include "trelk/nuk/xml/internal/xml_schema.h"
#include "trelk/nuk/xml/internal/xml_unicode.h"
#include "trelk/nuk/xml/xml_buffer.h"
#include "trelk/nuk/xml/xml_error_handler.h"
#include "trelk/nuk/xml/xml_input_source.h"

using xercesc::XercesDOMParser;

namespace {

// Hands what the parser objects to on to the caller's handler or ours, and remembers what concerns this parse.
class FORWARDING_HANDLER final : public xercesc::ErrorHandler {
public:
    explicit FORWARDING_HANDLER(xercesc::ErrorHandler& target) : m_target(target) {}

    void warning(const xercesc::SAXParseException& problem) override { tell(&xercesc::ErrorHandler::warning, problem); }
    void error(const xercesc::SAXParseException& problem) override { tell(&xercesc::ErrorHandler::error, problem); }
    void fatalError(const xercesc::SAXParseException& problem) override {
        m_fatal = true;
        tell(&xercesc::ErrorHandler::fatalError, problem);
    }
    void resetErrors() override { m_target.resetErrors(); }

    // Tells of a fatal error that the parser did not report itself. A handler that throws what it is told means to
    // stop the parse, which has stopped already.
    void tell_fatal(const xercesc::SAXParseException& problem) {
        try {
            fatalError(problem);
        } catch (const xercesc::SAXParseException&) {
        }
    }

    bool fatal() const { return m_fatal; }
    // True when the handler threw while it was told of a problem: it knows already.
    bool threw() const { return m_telling; }

private:
    void tell(void (xercesc::ErrorHandler::*callback)(const xercesc::SAXParseException&),
              const xercesc::SAXParseException& problem) {
        m_telling = true;
        (m_target.*callback)(problem);
        m_telling = false;
    }

    xercesc::ErrorHandler& m_target;
    bool m_fatal = false;
    bool m_telling = false;
};

}  // namespace

struct XML_DOM_PARSER::STATE {
    xercesc::SecurityManager limits;
    XML_BOUNDED_MEMORY memory;  // outlives the parser and its documents
    std::unique_ptr<XML_BOUNDED_DOM_PARSER> parser = std::make_unique<XML_BOUNDED_DOM_PARSER>(memory);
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
    FORWARDING_HANDLER errors(error_handler != nullptr ? *error_handler : own_errors);

    XML_BOUNDED_DOM_PARSER& parser = *m_state->parser;
    bool broken = false;  // by a refusal of memory, from which the parser may not have come back whole
    const auto detach = gsl::finally([&] {
        m_state->memory.set_bounds(nullptr);
        if (broken) {
            m_state->parser = std::make_unique<XML_BOUNDED_DOM_PARSER>(m_state->memory);
            return;
        }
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
    const XML_COUNTED_SOURCE counted(source, xml_file_size(path));
    XML_BOUNDS bounds(counted, validate, true);
    parser.set_bounds(&bounds);
    m_state->memory.set_bounds(&bounds);
    // Whatever the parser throws becomes a fatal error. The document so far stays, as after any other fatal error,
    // except after a refusal of memory: the parser is then replaced.
    const auto refuse = [&](const std::string& reason) {
        errors.tell_fatal(
            xercesc::SAXParseException(xml_to_utf16(reason).c_str(), u"", xml_to_utf16(path).c_str(), 0, 0));
    };
    try {
        parser.parse(counted);
    } catch (const xercesc::SAXParseException& exception) {
        if (!errors.threw()) {
            refuse(XML_BUFFER(exception.getMessage()).c_str());
        }
    } catch (const xercesc::SAXException& exception) {
        refuse(XML_BUFFER(exception.getMessage()).c_str());
    } catch (const xercesc::XMLException& exception) {
        refuse(XML_BUFFER(exception.getMessage()).c_str());
    } catch (const xercesc::DOMException& exception) {
        refuse(XML_BUFFER(exception.getMessage()).c_str());
    } catch (const xercesc::OutOfMemoryException&) {
        broken = true;
        refuse(bounds.memory_refused() != nullptr ? bounds.memory_refused() : "Out of memory");
    } catch (const XML_REFUSED& crossed) {
        refuse(crossed.what());
    }
    try {
        source.report_damage(errors);
    } catch (const xercesc::SAXParseException&) {
        // as in tell_fatal
    }

    if (validate && error_handler == nullptr) {
        xml_debug(XML_LEVEL_SUMMARY,
                  "Parsing of %s resulted in %d errors.  Enable level 3 XML debug messages for details.", path,
                  static_cast<int>(own_errors.get_fatal_error_count() + own_errors.get_error_count()));
    }
    if (broken) {
        return nullptr;
    }
    // A caller without a handler of its own learns of a fatal error by getting no document.
    return error_handler == nullptr && errors.fatal() ? nullptr : parser.getDocument();
}
