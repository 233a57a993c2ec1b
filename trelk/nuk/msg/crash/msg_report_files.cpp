#include "trelk/nuk/msg/crash/internal/msg_report_files.h"

#include <boost/property_tree/xml_parser.hpp>

#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_project.h"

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
                               std::initializer_list<ERR_SERVICE_REQUEST_ELEMENT> elements) {
    namespace tree = boost::property_tree;
    const std::string text = err_service_request_text(elements);
    // Failures keep the texts of the parser's own file writer, which callers show.
    const std::string path = directory + ERR_SERVICE_REQUEST_FILE_NAME;
    FIO_FILE_REPLACEMENT file(path);
    if (!file.is_open()) {
        throw tree::xml_parser_error("cannot open file", path, 0);
    }
    if (!file.write(text) || !file.commit()) {
        throw tree::xml_parser_error("write error", path, 0);
    }
}

bool msg_replace_report_file(const std::string& path, std::string_view text) {
    FIO_FILE_REPLACEMENT file(path);
    return file.write(text) && file.commit();
}
