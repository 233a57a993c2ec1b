#include "trelk/nuk/xml/xml_writer.h"

#include <cstring>
#include <iomanip>
#include <ostream>
#include <string_view>

namespace {

constexpr int INDENT_PER_LEVEL = 4;

constinit int g_depth = 0;

void indent(std::ostream& out) {
    out << std::setw(g_depth * INDENT_PER_LEVEL) << "";
}

std::string_view entity_of(char special) {
    switch (special) {
        case '"':
            return "&quot;";
        case '&':
            return "&amp;";
        case '\'':
            return "&apos;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {"\0", 1};  // a NUL inside a std::string ends a run too, and stays what it is
    }
}

// *end is a NUL.
void write_escaped(std::ostream& out, const char* text, const char* end) {
    while (text != end) {
        const size_t run = std::strcspn(text, "\"&'<>");
        out.write(text, static_cast<std::streamsize>(run));
        text += run;
        if (text != end) {
            out << entity_of(*text++);
        }
    }
}

}  // namespace

void XML_WRITER::start(std::ostream& out) const {
    indent(out);
    out << '<' << m_name;
    for (const auto& [name, value] : m_attributes) {
        out << ' ' << name << "=\"";
        xml_escape(out, value);
        out << '"';
    }
    out << (m_type == XML_EMPTY_ELEMENT ? "/>" : ">") << (m_type == XML_TEXT_ELEMENT ? "" : "\n");
    ++g_depth;
}

void XML_WRITER::end(std::ostream& out) const {
    --g_depth;
    if (m_type == XML_PARENT_ELEMENT) {
        indent(out);
    }
    if (m_type != XML_EMPTY_ELEMENT) {
        out << "</" << m_name << ">\n";
    }
}

void xml_escape(std::ostream& out, const std::string& text) {
    write_escaped(out, text.c_str(), text.c_str() + text.size());
}

void xml_escape(std::ostream& out, const char* text) {
    if (text != nullptr) {
        write_escaped(out, text, text + std::strlen(text));
    }
}
