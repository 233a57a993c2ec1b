#include "trelk/nuk/xml/xml_parse.h"

#include <gsl/util>
#include <memory>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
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
        : m_resolver(schema), m_reader(std::make_unique<XML_BOUNDED_SAX_READER>(m_memory)) {
        m_reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        m_reader->setEntityResolver(&m_resolver);
        m_reader->setFeature(XMLUni::fgSAX2CoreValidation, validate);
        m_reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
        m_reader->setFeature(XMLUni::fgXercesSchema, validate);
        m_reader->setProperty(XMLUni::fgXercesSchemaExternalNoNameSpaceSchemaLocation,
                              const_cast<XMLCh*>(m_resolver.location()));
        m_reader->setProperty(XMLUni::fgXercesSecurityManager, &m_limits);
    }

    void parse(const XML_COUNTED_SOURCE& source, XML_BOUNDS& bounds, XML_CONTENT_HANDLER& handler,
               XML_ERROR_HANDLER& errors) {
        m_reader->setContentHandler(&handler);
        m_reader->setErrorHandler(&errors);
        handler.set_parser(m_reader.get());
        handler.reset_error_count();
        m_reader->set_bounds(&bounds);
        m_memory.set_bounds(&bounds);
        const auto detach = gsl::finally([&] {
            handler.set_parser(nullptr);
            m_reader->set_bounds(nullptr);
            m_memory.set_bounds(nullptr);
        });
        m_reader->parse(source);
    }

private:
    xml_util::FixedXMLEntityResolver m_resolver;
    xercesc::SecurityManager m_limits;
    XML_BOUNDED_MEMORY m_memory;  // outlives the reader
    std::unique_ptr<XML_BOUNDED_SAX_READER> m_reader;
};

int give_up(const char* reason) {
    xml_debug(XML_LEVEL_PROGRESS, "Xerces Exception: %s", reason);
    return -1;
}

const char* plural(int count) {
    return count == 1 ? "" : "s";
}

template <typename SOURCE>
int parse(XML_CONTENT_HANDLER& handler, const SOURCE& source, uint64_t size, const char* schema_name) {
    FIO_PATH schema;
    if (schema_name != nullptr) {
        schema = xml_schema_path(schema_name);
        schema.extension("xsd");
    }
    xml_debug(XML_LEVEL_DETAIL, "Schema file: %s", schema.fullpath().c_str());

    XML_ERROR_HANDLER errors;
    const XML_COUNTED_SOURCE counted(source, size);
    XML_BOUNDS bounds(counted, true, false);
    // Whatever the parser throws ends the parse here; what the caller's handler throws of its own passes.
    try {
        SAX_READER(schema, schema_name != nullptr).parse(counted, bounds, handler, errors);
    } catch (const xercesc::XMLException& exception) {
        return give_up(XML_BUFFER(exception.getMessage()).c_str());
    } catch (const xercesc::SAXException& exception) {
        return give_up(XML_BUFFER(exception.getMessage()).c_str());
    } catch (const xercesc::OutOfMemoryException&) {
        return give_up(bounds.memory_refused() != nullptr ? bounds.memory_refused() : "Out of memory");
    } catch (const XML_REFUSED& crossed) {
        return give_up(crossed.what());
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
    return parse(*handler, XML_INPUT_SOURCE(path, encrypted), xml_file_size(path), schema_name);
}

int xml_parse(XML_CONTENT_HANDLER* handler, gsl::span<const char> document, const char* schema_name) {
    xml_platform_initialize();
    return parse(*handler, XML_MEMORY_INPUT_SOURCE(document), document.size(), schema_name);
}
