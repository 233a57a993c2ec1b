#include "trelk/nuk/err/err_report_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/err/internal/err_fatal_report.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr int WRITE_FAILED_EXIT_CODE = 255;
constexpr int NEW_FILE_MODE = 0666;
constexpr int WORK_FILE_FLAGS = OSI_O_WRONLY | OSI_O_CREAT | OSI_O_EXCL | OSI_O_NOINHERIT;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    err_flush_and_exit(WRITE_FAILED_EXIT_CODE);
}

ERR_REPORT_FILE_RESULT write_in_place(const std::string& native, std::string_view text) {
    OSI_DESCRIPTOR file(osi_open_native(native, OSI_O_WRONLY | OSI_O_NOINHERIT, 0));
    if (!file) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    const bool written = osi_write_all(file.get(), text);
    return osi_close(file) && written ? ERR_REPORT_FILE_RESULT::WRITTEN : ERR_REPORT_FILE_RESULT::WRITE_FAILED;
}

// A work file of this process's own, which one of a killed process with the same number may still hold.
OSI_DESCRIPTOR open_work_file(const std::string& work) {
    OSI_DESCRIPTOR file(osi_open_native(work, WORK_FILE_FLAGS, NEW_FILE_MODE));
    if (!file && errno == EEXIST && osi_remove_file_at(OSI_CURRENT_DIRECTORY, work)) {
        file = OSI_DESCRIPTOR(osi_open_native(work, WORK_FILE_FLAGS, NEW_FILE_MODE));
    }
    return file;
}

// The same number's work file may still be there after a killed process.
bool name_work_file(int descriptor, const std::string& work) {
    return osi_name_anonymous_file(descriptor, work) ||
           (errno == EEXIST && osi_remove_file_at(OSI_CURRENT_DIRECTORY, work) &&
            osi_name_anonymous_file(descriptor, work));
}

}  // namespace

ERR_REPORT_FILE_RESULT err_replace_report_file(const char* name, std::string_view text) {
    const std::string native = osi_native_path(name);
    const auto present = osi_status_at(OSI_CURRENT_DIRECTORY, native, OSI_LINKS::FOLLOW);
    if (present && !S_ISREG(present->st_mode)) {
        return write_in_place(native, text);
    }
    // Renaming over a report that its user may not write would get round its rights; opening it would be refused.
    if (present && !osi_may_access(native, OSI_ACCESS::WRITE)) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    const std::string target = present ? osi_real_path(native).value_or(native) : native;
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string work = target + "." + std::to_string(thr_getpid()) + ".tmp";
    // The new text is written without a name where the file system allows, so that a killed writer leaves nothing;
    // it takes the work file's name only for the rename.
    OSI_DESCRIPTOR file = osi_open_anonymous_file(directory, NEW_FILE_MODE);
    const bool anonymous = static_cast<bool>(file);
    if (!anonymous && !(errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    if (!anonymous && !(file = open_work_file(work))) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    bool named = !anonymous;
    if (osi_write_all(file.get(), text) && osi_sync(file.get()) &&
        (named = named || name_work_file(file.get(), work)) && osi_close(file) &&
        osi_rename(work, target, OSI_TARGET::REPLACE)) {
        osi_sync_directory(directory);
        return ERR_REPORT_FILE_RESULT::WRITTEN;
    }
    const int error = errno;
    file.reset();
    if (named) {
        osi_remove_file_at(OSI_CURRENT_DIRECTORY, work);
    }
    errno = error;
    return ERR_REPORT_FILE_RESULT::WRITE_FAILED;
}

void err_write_internal_error_report(const char* text, const char* stack_text) try {
    const std::string content =
        err_service_request_text({{"internal_error.sub_system", "ERR"},
                                  {"internal_error.callstack", std::string("*** Fatal Error: ") + stack_text},
                                  {"internal_error.error", text},
                                  {"internal_error.date", err_service_request_date() + '\n'}});
    switch (err_replace_report_file(ERR_SERVICE_REQUEST_FILE_NAME, content)) {
        case ERR_REPORT_FILE_RESULT::WRITTEN:
            return;
        case ERR_REPORT_FILE_RESULT::CANNOT_OPEN:
            fail((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": cannot open file").c_str());
        case ERR_REPORT_FILE_RESULT::WRITE_FAILED:
            fail((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": write error").c_str());
    }
} catch (const std::exception& exception) {
    fail(exception.what());
}
