#include <cstdio>
#include <exception>
#include <fstream>

#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/err/internal/err_fatal_report.h"
#include "trelk/nuk/err/internal/err_state.h"

namespace {

constexpr int WRITE_FAILED_EXIT_CODE = 255;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    err_flush_and_exit(WRITE_FAILED_EXIT_CODE);
}

}  // namespace

void err_write_internal_error_report(const char* text, const char* stack_text) try {
    const std::string content =
        err_service_request_text({{"internal_error.sub_system", "ERR"},
                                  {"internal_error.callstack", std::string("*** Fatal Error: ") + stack_text},
                                  {"internal_error.error", text},
                                  {"internal_error.date", err_service_request_date() + '\n'}});
    std::ofstream file(ERR_SERVICE_REQUEST_FILE_NAME);
    if (!file) {
        fail((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": cannot open file").c_str());
    }
    file << content;
    file.close();  // a full disk may only show here
    if (!file) {
        fail((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": write error").c_str());
    }
} catch (const std::exception& exception) {
    fail(exception.what());
}
