// XML documents through the DOM parser, whose whole tree is then walked.
#include <cstdint>
#include <string>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/xml/xml_dom_parser.h"
#include "trelk/nuk/xml/xml_error_handler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

namespace {

size_t walk(const xercesc::DOMNode* root) {
    size_t nodes = 0;
    // Iterative, so that a deep document tests the parser and not this walk.
    for (const xercesc::DOMNode* node = root; node != nullptr;) {
        ++nodes;
        if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
            nodes += attributes->getLength();
        }
        if (node->getFirstChild() != nullptr) {
            node = node->getFirstChild();
            continue;
        }
        while (node != nullptr && node != root && node->getNextSibling() == nullptr) {
            node = node->getParentNode();
        }
        node = node == nullptr || node == root ? nullptr : node->getNextSibling();
    }
    return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static XML_DOM_PARSER parser;
    const std::string path = fuzz_write_file("input.xml", {data, size});
    XML_ERROR_HANDLER errors;
    try {
        if (const xercesc::DOMDocument* document = parser.xml_parse_dom(path.c_str(), false, nullptr, &errors)) {
            (void)walk(document);
        }
    } catch (const xercesc::XMLException&) {
    } catch (const xercesc::DOMException&) {
    } catch (const xercesc::SAXException&) {
    }
    return 0;
}
