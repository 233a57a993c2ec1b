#pragma once

#include <xercesc/sax/ErrorHandler.hpp>

#include "trelk/nuk/xml/xml_export.h"

// Counts what the parser objects to, and reports each objection as a debug message of level 3.
class XML_EXPORT XML_ERROR_HANDLER : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException& problem) override;
    void error(const xercesc::SAXParseException& problem) override;
    void fatalError(const xercesc::SAXParseException& problem) override;
    void resetErrors() override {}

    unsigned int get_warning_count() const { return m_warnings; }
    unsigned int get_error_count() const { return m_errors; }
    unsigned int get_fatal_error_count() const { return m_fatal_errors; }

private:
    unsigned int m_errors = 0;
    unsigned int m_fatal_errors = 0;
    unsigned int m_warnings = 0;
};
