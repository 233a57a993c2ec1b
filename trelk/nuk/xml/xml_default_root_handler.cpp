#include "trelk/nuk/xml/xml_default_root_handler.h"

#include <xercesc/util/XMLString.hpp>

void XML_DEFAULT_ROOT_HANDLER::start_element(const char16_t* name, const xercesc::Attributes& attributes) {
    const XML_ELEMENT_TO_HANDLER_FACTORY* row = m_table;
    while (row->element_name != nullptr && xercesc::XMLString::compareIString(row->element_name, name) != 0) {
        ++row;
    }
    XML_CONTENT_HANDLER* handler = row->element_name != nullptr ? row->factory(this) : nullptr;
    if (handler != nullptr) {
        handler->set_parser(get_parser());
        handler->start_element(name, attributes);
        get_parser()->setContentHandler(handler);
    }
}
