#include "trelk/nuk/err/err_service_request.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstring>
#include <ctime>
#include <sstream>

#include "trelk/nuk/ver/ver_build.h"

std::string err_service_request_text(std::initializer_list<ERR_SERVICE_REQUEST_ELEMENT> elements) {
    namespace tree = boost::property_tree;
    tree::ptree document;
    document.add_child("internal_error", tree::ptree());  // even without elements
    for (const ERR_SERVICE_REQUEST_ELEMENT& element : elements) {
        document.put(element.key, element.text);
    }
    document.put("internal_error.version", ver_get_full_version(true));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    tree::write_xml(text, document, tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    return std::move(text).str();
}

std::string err_service_request_date() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    return {text, std::strcspn(text, "\n")};
}
