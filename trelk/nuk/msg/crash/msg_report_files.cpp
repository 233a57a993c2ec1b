#include "trelk/nuk/msg/crash/internal/msg_report_files.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstring>
#include <ctime>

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
    tree::write_xml(directory + "serv_req_info.txt", document, std::locale::classic(),
                    tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
}

std::string msg_report_date() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    return {text, std::strcspn(text, "\n")};
}
