#pragma once

#include <string>

#include "trelk/nuk/xml/xml_content_handler.h"

// Writes down what it is told, as "<name value-of-attribute-a>text</name>".
class XML_RECORDER : public XML_CONTENT_HANDLER {
public:
    using XML_CONTENT_HANDLER::characters;
    using XML_CONTENT_HANDLER::XML_CONTENT_HANDLER;

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override {
        XML_BUFFER value;
        events +=
            std::string("<") + XML_BUFFER(name).c_str() + ' ' + get_attribute_value(attributes, u"a", value) + '>';
    }
    void end_element(const char16_t* name) override { events += std::string("</") + XML_BUFFER(name).c_str() + '>'; }
    void characters(const char* text, unsigned int length) override { events.append(text, length); }

    std::string events;
};
