#pragma once

#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_export.h"

// A row of a dispatch table, which ends with a row whose name is null.
struct XML_ELEMENT_TO_HANDLER_FACTORY {
    const char16_t* element_name;

    // Returns the handler for the element, or null to ignore it. The factory's side keeps owning that handler.
    XML_CONTENT_HANDLER* (*factory)(XML_CONTENT_HANDLER* parent);
};

// Hands each element that the table names, in any letter case, to the handler made by its factory.
//
// That handler gets the parser and receives everything from the start tag on. At the element's end it must pass its
// errors to its parent (increment_error_count) and switch back: get_parser()->setContentHandler(m_parent).
class XML_EXPORT XML_DEFAULT_ROOT_HANDLER : public XML_CONTENT_HANDLER {
public:
    // The table must outlive the parse.
    XML_DEFAULT_ROOT_HANDLER(XML_CONTENT_HANDLER* parent, const XML_ELEMENT_TO_HANDLER_FACTORY* table)
        : XML_CONTENT_HANDLER(parent), m_table(table) {}

    using XML_CONTENT_HANDLER::characters;

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override;
    void end_element(const char16_t* /*name*/) override {}
    void characters(const char* /*text*/, unsigned int /*length*/) override {}

private:
    const XML_ELEMENT_TO_HANDLER_FACTORY* m_table;
};
