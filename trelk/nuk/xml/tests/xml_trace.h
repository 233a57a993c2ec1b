// SAX events and DOM trees written as text ("<name q=v>text</name>"), with nothing but Xerces-C, so that a plain
// reader and ours can be compared by their output.
#pragma once

#include <string>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/TransService.hpp>

namespace xml_trace {

inline std::string utf8(const XMLCh* text, XMLSize_t length) {
    if (text == nullptr || length == 0) {
        return "";
    }
    const xercesc::TranscodeToStr converted(text, length, "UTF-8");
    return {reinterpret_cast<const char*>(converted.str()), converted.length()};
}

inline std::string utf8(const XMLCh* text) {
    return text != nullptr ? utf8(text, xercesc::XMLString::stringLen(text)) : "";
}

inline void add_start(std::string& trace, const std::string& name, const xercesc::Attributes& attributes) {
    trace += '<' + name;
    for (XMLSize_t index = 0; index < attributes.getLength(); ++index) {
        trace += ' ' + utf8(attributes.getQName(index)) + "=\"" + utf8(attributes.getValue(index)) + '"';
    }
    trace += '>';
}

// Plain Xerces-C's events, and the verdict of its error callbacks.
class PLAIN_HANDLER : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh*, const XMLCh* local_name, const XMLCh*,
                      const xercesc::Attributes& attributes) override {
        add_start(trace, utf8(local_name), attributes);
    }
    void endElement(const XMLCh*, const XMLCh* local_name, const XMLCh*) override {
        trace += "</" + utf8(local_name) + '>';
    }
    void characters(const XMLCh* text, XMLSize_t length) override { trace += utf8(text, length); }
    void error(const xercesc::SAXParseException&) override { refused = true; }
    void fatalError(const xercesc::SAXParseException&) override { refused = true; }

    std::string trace;
    bool refused = false;
};

// The tree in document order. Iterative, so that a deep tree costs no stack.
inline std::string tree_trace(const xercesc::DOMNode* root) {
    std::string trace;
    const auto open = [&](const xercesc::DOMNode* node) {
        switch (node->getNodeType()) {
            case xercesc::DOMNode::ELEMENT_NODE: {
                trace += '<' + utf8(node->getNodeName());
                const xercesc::DOMNamedNodeMap* attributes = node->getAttributes();
                for (XMLSize_t index = 0; index < attributes->getLength(); ++index) {
                    const xercesc::DOMNode* attribute = attributes->item(index);
                    trace += ' ' + utf8(attribute->getNodeName()) + "=\"" + utf8(attribute->getNodeValue()) + '"';
                }
                trace += '>';
                break;
            }
            case xercesc::DOMNode::DOCUMENT_TYPE_NODE:
                trace += "<!DOCTYPE " + utf8(node->getNodeName()) + '[' +
                         utf8(static_cast<const xercesc::DOMDocumentType*>(node)->getInternalSubset()) + "]>";
                break;
            case xercesc::DOMNode::DOCUMENT_NODE:
                break;
            default:
                trace += '{' + std::to_string(node->getNodeType()) + ' ' + utf8(node->getNodeName()) + ' ' +
                         utf8(node->getNodeValue()) + '}';
        }
    };
    const auto close = [&](const xercesc::DOMNode* node) {
        if (node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            trace += "</" + utf8(node->getNodeName()) + '>';
        }
    };
    const xercesc::DOMNode* node = root;
    while (node != nullptr) {
        open(node);
        if (node->getFirstChild() != nullptr) {
            node = node->getFirstChild();
            continue;
        }
        while (node != nullptr) {
            close(node);
            if (node == root) {
                node = nullptr;
            } else if (node->getNextSibling() != nullptr) {
                node = node->getNextSibling();
                break;
            } else {
                node = node->getParentNode();
            }
        }
    }
    return trace;
}

}  // namespace xml_trace
