#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstdio>
#include <ctime>

#include "trelk/nuk/err/internal/err_fatal_report.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr char FILE_NAME[] = "serv_req_info.txt";
constexpr int WRITE_FAILED_EXIT_CODE = 255;

// With its final newline.
std::string current_date() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "";
    ctime_r(&now, text);
    return text;
}

}  // namespace

void err_write_internal_error_report(const char* text, const char* stack_text) try {
    namespace tree = boost::property_tree;
    const std::string date = current_date();
    tree::ptree report;
    report.put("internal_error.sub_system", std::string("ERR"));
    report.put("internal_error.callstack", std::string("*** Fatal Error: ") + stack_text);
    report.put("internal_error.error", std::string(text));
    report.put("internal_error.date", date);
    report.put("internal_error.version", ver_get_full_version(true));
    tree::write_xml(FILE_NAME, report, std::locale(), tree::xml_writer_make_settings<std::string>('\t', 1, "utf-8"));
} catch (const std::exception& exception) {
    std::fprintf(stderr, "%s\n", exception.what());
    err_flush_and_exit(WRITE_FAILED_EXIT_CODE);
}
