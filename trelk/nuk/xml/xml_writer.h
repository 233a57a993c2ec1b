#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "trelk/nuk/xml/xml_export.h"

enum XML_ELEMENT_TYPE_ENUM {
    XML_EMPTY_ELEMENT = 0,   // <name/> on a line
    XML_TEXT_ELEMENT = 1,    // <name>text</name> on a line
    XML_PARENT_ELEMENT = 2,  // each tag on a line of its own
};

// Writes the tags of one element. The caller writes the text (with xml_escape) or the children in between.
//
// Every start() needs its end(), also for an empty element, because all writers of the process share the depth of the
// indentation. For the same reason only one thread at a time may write. Names are borrowed; values are copied.
class XML_EXPORT XML_WRITER {
public:
    XML_WRITER(const char* name, XML_ELEMENT_TYPE_ENUM type) : m_name(name), m_type(type) {}

    void add_attribute(const char* name, const std::string& value) { m_attributes.emplace_back(name, value); }
    void start(std::ostream& out) const;
    void end(std::ostream& out) const;

    // Makes this the writer of another element, without attributes.
    void reset(const char* name, XML_ELEMENT_TYPE_ENUM type) { *this = XML_WRITER(name, type); }

private:
    const char* m_name;
    XML_ELEMENT_TYPE_ENUM m_type;
    std::vector<std::pair<const char*, std::string>> m_attributes;
};

// Writes the text with the five characters " & ' < > as entities and a carriage return as a character reference, so
// that a parser gives back what was written; in attribute values also line feeds and tabs. What XML cannot hold at
// all, the control characters other than these three, U+FFFE, U+FFFF and bytes that are not UTF-8, becomes U+FFFD.
// Null writes nothing.
XML_EXPORT void xml_escape(std::ostream& out, const std::string& text);
XML_EXPORT void xml_escape(std::ostream& out, const char* text);
