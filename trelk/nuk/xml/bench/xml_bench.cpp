#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "trelk/nuk/xml/xml_default_root_handler.h"
#include "trelk/nuk/xml/xml_dom_parser.h"
#include "trelk/nuk/xml/xml_error_handler.h"
#include "trelk/nuk/xml/xml_parse.h"
#include "trelk/nuk/xml/xml_writer.h"

namespace {

using namespace brenvox_testing;

const char* document_of(const char* path, size_t size) {
    if (!file_exists(path)) {
        std::string document = "<list>\n";
        for (int i = 0; document.size() < size; ++i) {
            document += "  <item id=\"" + std::to_string(i) + "\">The text of one item, of a usual length.</item>\n";
        }
        write_file(path, document + "</list>\n");
    }
    return path;
}

const char* large_document() {
    return document_of("large.xml", 50'000'000);
}

// A tree of this costs some twenty times its size in memory.
const char* dom_document() {
    return document_of("dom.xml", 5'000'000);
}

// The elements of the document, counted from its lines: one an item, and the list's.
size_t elements_of(const char* path) {
    return std::ranges::count(read_file(path), '\n') - 1;
}

// Our root handler, counting the elements that reach it.
class COUNTING_ROOT_HANDLER : public XML_DEFAULT_ROOT_HANDLER {
public:
    using XML_DEFAULT_ROOT_HANDLER::XML_DEFAULT_ROOT_HANDLER;

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override {
        ++elements;
        XML_DEFAULT_ROOT_HANDLER::start_element(name, attributes);
    }

    size_t elements = 0;
};

void parse_with_handler(benchmark::State& state) {
    const char* path = large_document();
    const size_t items = elements_of(path);
    const XML_ELEMENT_TO_HANDLER_FACTORY no_rows{};
    for (auto _ : state) {
        COUNTING_ROOT_HANDLER handler(nullptr, &no_rows);
        benchmark_check(state,
                        xml_parse(&handler, path, nullptr, false) == 0 && !handler.content_had_errors() &&
                            handler.elements == items,
                        "the elements read");
    }
}

// Counts the elements, and the errors that the parser reports.
class COUNTING_HANDLER : public xercesc::DefaultHandler {
public:
    int elements = 0;
    int errors = 0;

    void startElement(const XMLCh*, const XMLCh*, const XMLCh*, const xercesc::Attributes&) override { ++elements; }
    void error(const xercesc::SAXParseException&) override { ++errors; }
    void fatalError(const xercesc::SAXParseException&) override { ++errors; }
};

void parse_with_xerces(benchmark::State& state) {
    const char* path = large_document();
    xercesc::XMLPlatformUtils::Initialize();
    const size_t items = elements_of(path);
    for (auto _ : state) {
        COUNTING_HANDLER handler;
        const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        reader->parse(path);
        benchmark_check(state, handler.errors == 0 && std::cmp_equal(handler.elements, items), "the elements read");
    }
}

void dom_with_ours(benchmark::State& state) {
    const char* path = dom_document();
    const size_t items = elements_of(path);
    XML_DOM_PARSER parser;
    for (auto _ : state) {
        XML_ERROR_HANDLER errors;
        const xercesc::DOMDocument* document = parser.xml_parse_dom(path, false, nullptr, &errors);
        benchmark_check(state,
                        document != nullptr && errors.get_error_count() + errors.get_fatal_error_count() == 0 &&
                            document->getDocumentElement()->getChildElementCount() == items - 1,
                        "the elements read");
    }
}

void dom_with_xerces(benchmark::State& state) {
    const char* path = dom_document();
    xercesc::XMLPlatformUtils::Initialize();
    const size_t items = elements_of(path);
    xercesc::XercesDOMParser parser;
    for (auto _ : state) {
        COUNTING_HANDLER errors;
        parser.resetDocumentPool();
        parser.setErrorHandler(&errors);
        parser.parse(path);
        const xercesc::DOMDocument* document = parser.getDocument();
        benchmark_check(state,
                        errors.errors == 0 && document != nullptr &&
                            document->getDocumentElement()->getChildElementCount() == items - 1,
                        "the elements read");
    }
}

BENCHMARK_BODY writing(void (*write)(std::ostream&, const std::string&)) {
    return [write](benchmark::State& state) {
        const std::string text(200, 'x');
        std::ostringstream out;
        for (auto _ : state) {
            out = std::ostringstream();
            for (int i = 0; i < 1000; ++i) {
                write(out, text);
            }
            benchmark::DoNotOptimize(out);
        }
        // Nothing in the text needs escaping.
        benchmark_check(state, out.view() == std::string(1000 * text.size(), 'x'), "the text written");
    };
}

void write_plain(std::ostream& out, const std::string& text) {
    out.write(text.data(), std::ssize(text));
}

const RATIO_CASE sax("SAX parse of 50 MB / bare Xerces-C", 1.3, parse_with_handler, parse_with_xerces);
const RATIO_CASE dom("DOM parse of 5 MB / bare Xerces-C", 1.3, dom_with_ours, dom_with_xerces);
const RATIO_CASE escape("xml_escape / ostream::write", 3, writing(xml_escape), writing(write_plain));

}  // namespace
