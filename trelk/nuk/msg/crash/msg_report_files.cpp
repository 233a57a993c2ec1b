#include "trelk/nuk/msg/crash/internal/msg_report_files.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstring>
#include <ctime>
#include <sstream>

#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_project.h"
#include "trelk/nuk/ver/ver_build.h"

std::string msg_report_directory() {
    std::string directory = gen_get_project_dir_path();
    if (directory.empty()) {
        directory = FIO_FILE_SYSTEM::get_current_directory();
    }
    if (!directory.empty() && !directory.ends_with('/')) {
        directory += '/';
    }
    return directory;
}

void msg_write_service_request(const std::string& directory,
                               std::initializer_list<MSG_SERVICE_REQUEST_ELEMENT> elements) {
    namespace tree = boost::property_tree;
    tree::ptree document;
    tree::ptree& root = document.add_child("internal_error", tree::ptree());
    for (const MSG_SERVICE_REQUEST_ELEMENT& element : elements) {
        root.put(element.name, element.text);
    }
    root.put("version", ver_get_full_version(true));
    std::ostringstream text;
    text.imbue(std::locale::classic());
    tree::write_xml(text, document, tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
    // Failures keep the texts of the parser's own file writer, which callers show.
    const std::string path = directory + "serv_req_info.txt";
    FIO_FILE_REPLACEMENT file(path);
    if (!file.is_open()) {
        throw tree::xml_parser_error("cannot open file", path, 0);
    }
    if (!file.write(std::move(text).str()) || !file.commit()) {
        throw tree::xml_parser_error("write error", path, 0);
    }
}

bool msg_replace_report_file(const std::string& path, std::string_view text) {
    FIO_FILE_REPLACEMENT file(path);
    return file.write(text) && file.commit();
}

std::string msg_report_date() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    return {text, std::strcspn(text, "\n")};
}
