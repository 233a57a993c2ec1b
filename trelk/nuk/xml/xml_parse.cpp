#include "trelk/nuk/xml/xml_parse.h"

#include <gsl/util>
#include <memory>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "trelk/nuk/xml/internal/xml_bounds.h"
#include "trelk/nuk/xml/internal/xml_message.h"
#include "trelk/nuk/xml/internal/xml_platform.h"
#include "trelk/nuk/xml/internal/xml_schema.h"
#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_error_handler.h"
#include "trelk/nuk/xml/xml_input_source.h"

namespace {

using xercesc::XMLUni;

class XML_MEMORY_INPUT_SOURCE : public xercesc::InputSource {
public:
    explicit XML_MEMORY_INPUT_SOURCE(gsl::span<const char> document) : m_document(document) {}

    xercesc::BinInputStream* makeStream() const override {
        return new xercesc::BinMemInputStream(reinterpret_cast<const XMLByte*>(m_document.data()), m_document.size(),
                                              xercesc::BinMemInputStream::BufOpt_Copy);
    }

    void report_damage(xercesc::ErrorHandler&) const {}

private:
    gsl::span<const char> m_document;
};

// A reader that loads nothing but its schema, with the objects that it points to.
class SAX_READER {
public:
    SAX_READER(const FIO_PATH& schema, bool validate)
        : m_resolver(schema), m_reader(std::make_unique<XML_BOUNDED_SAX_READER>()) {
        m_reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        m_reader->setEntityResolver(&m_resolver);
        m_reader->setFeature(XMLUni::fgSAX2CoreValidation, validate);
        m_reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
        m_reader->setFeature(XMLUni::fgXercesSchema, validate);
        m_reader->setProperty(XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation,
                              const_cast<XMLCh*>(m_resolver.location()));
        m_reader->setProperty(XMLUni::fgXercesSecurityManager, &m_limits);
    }

    void parse(const xercesc::InputSource& source, XML_CONTENT_HANDLER& handler, XML_ERROR_HANDLER& errors) {
        m_reader->setContentHandler(&handler);
        m_reader->setErrorHandler(&errors);
        handler.set_parser(m_reader.get());
        const auto detach = gsl::finally([&] { handler.set_parser(nullptr); });
        handler.reset_error_count();
        const XML_COUNTED_SOURCE counted(source);
        XML_BOUNDS bounds(counted);
        m_reader->set_bounds(&bounds);
        const auto unbind = gsl::finally([&] { m_reader->set_bounds(nullptr); });
        m_reader->parse(counted);
    }

private:
    xml_util::FixedXMLEntityResolver m_resolver;
    xercesc::SecurityManager m_limits;
    std::unique_ptr<XML_BOUNDED_SAX_READER> m_reader;
};

int give_up(const XMLCh* reason) {
    xml_debug(XML_LEVEL_PROGRESS, "Xerces Exception: %s", XML_BUFFER(reason).c_str());
    return -1;
}

const char* plural(int count) {
    return count == 1 ? "" : "s";
}

template <typename SOURCE>
int parse(XML_CONTENT_HANDLER& handler, const SOURCE& source, const char* schema_name) {
    FIO_PATH schema;
    if (schema_name != nullptr) {
        schema = xml_schema_path(schema_name);
        schema.extension("xsd");
    }
    xml_debug(XML_LEVEL_DETAIL, "Schema file: %s", schema.fullpath().c_str());

    XML_ERROR_HANDLER errors;
    try {
        SAX_READER(schema, schema_name != nullptr).parse(source, handler, errors);
    } catch (const xercesc::XMLException& exception) {
        return give_up(exception.getMessage());
    } catch (const xercesc::SAXParseException& exception) {
        return give_up(exception.getMessage());
    } catch (const XML_BOUND_CROSSED& crossed) {
        xml_debug(XML_LEVEL_PROGRESS, "Xerces Exception: %s", crossed.what());
        return -1;
    }
    source.report_damage(errors);

    const auto result =
        static_cast<int>(errors.get_fatal_error_count() + errors.get_error_count() + handler.get_error_count());
    const auto warnings = static_cast<int>(errors.get_warning_count());
    xml_debug(XML_LEVEL_DETAIL, "Parsing resulted in %d error%s, %d warning%s", result, plural(result), warnings,
              plural(warnings));
    return result;
}

}  // namespace

int xml_parse(XML_CONTENT_HANDLER* handler, const char* path, const char* schema_name, bool encrypted) {
    xml_debug(XML_LEVEL_PROGRESS, "Processing file: %s", path);
    xml_platform_initialize();
    return parse(*handler, XML_INPUT_SOURCE(path, encrypted), schema_name);
}

int xml_parse(XML_CONTENT_HANDLER* handler, gsl::span<const char> document, const char* schema_name) {
    xml_platform_initialize();
    return parse(*handler, XML_MEMORY_INPUT_SOURCE(document), schema_name);
}
