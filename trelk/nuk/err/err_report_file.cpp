#include "trelk/nuk/err/err_report_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "trelk/nuk/err/err_service_request.h"
#include "trelk/nuk/err/internal/err_fatal_report.h"
#include "trelk/nuk/err/internal/err_state.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/thr_process.h"

namespace {

constexpr int NEW_FILE_MODE = 0666;
constexpr int WORK_FILE_FLAGS = OSI_O_WRONLY | OSI_O_CREAT | OSI_O_EXCL | OSI_O_NOINHERIT;

// The report is lost, but the fatal report goes on to the ordered exit, so the process ends as every fatal one does.
void tell_failure(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
}

// Into the file as it is: a pipe without a reader fails at once, and a name of the process's own standard output is
// written after what the process wrote there itself.
ERR_REPORT_FILE_RESULT write_in_place(const OSI_RESOLVED_NAME& resolved, std::string_view text, bool empty_first) {
    OSI_DESCRIPTOR file = osi_open_resolved_for_writing(resolved, /*append=*/false);
    if (!file || (empty_first && !osi_set_size(file.get(), 0))) {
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

// The successor belongs to whom the old report belonged and is as open as it was, so that the next process of
// another user can replace it in turn. Only the superuser may give a file away; the rights are kept all the same.
bool keep_owner_and_rights(int descriptor, const struct stat& old) {
    if (!osi_set_owner(descriptor, old.st_uid, old.st_gid)) {
        (void)osi_set_owner(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    return osi_set_permissions(descriptor, old.st_mode & ALLPERMS);
}

// A directory that the user may not change (read-only, or sticky with another user's report in it) refuses the new
// file or the rename, while the report itself may still be written, as a plain open for writing would.
bool is_refused_by_directory(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

ERR_REPORT_FILE_RESULT err_replace_report_file(const char* name, std::string_view text) {
    const std::string native = osi_native_path(name);
    // A loop fails, and so does a link that another user planted in a shared directory: it could lead anywhere that
    // this user may write.
    const std::optional<OSI_RESOLVED_NAME> resolved = osi_resolve_name(native);
    if (!resolved) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    switch (osi_store_action(OSI_STORE::SERVICE_REQUEST, resolved->kind)) {
        case OSI_FILE_ACTION::REPLACE:
            break;
        case OSI_FILE_ACTION::WRITE_IN_PLACE:
            return write_in_place(*resolved, text, /*empty_first=*/false);
        default:
            errno = resolved->kind == OSI_FILE_KIND::DIRECTORY ? EISDIR : EINVAL;
            return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    // A link that leads to where no report is yet stays a link: the report is made where the links end.
    const std::string& target = resolved->end;
    std::optional<struct stat> present;
    if (resolved->kind == OSI_FILE_KIND::REGULAR) {
        present = osi_status_at(OSI_CURRENT_DIRECTORY, target, OSI_LINKS::KEEP);
    }
    // Renaming over a report that its user may not write would get round its rights; opening it would be refused.
    if (present && !osi_may_access(target, OSI_ACCESS::WRITE)) {
        return ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    }
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string work = target + "." + std::to_string(thr_getpid()) + ".tmp";
    // The new text is written without a name where the file system allows, so that a killed writer leaves nothing;
    // it takes the work file's name only for the rename.
    const auto refused = [&] {
        return present && is_refused_by_directory(errno) ? write_in_place(*resolved, text, /*empty_first=*/true)
                                                         : ERR_REPORT_FILE_RESULT::CANNOT_OPEN;
    };
    OSI_DESCRIPTOR file = osi_open_anonymous_file(directory, NEW_FILE_MODE);
    const bool anonymous = static_cast<bool>(file);
    if (!anonymous && !(errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        return refused();
    }
    if (!anonymous && !(file = open_work_file(work))) {
        return refused();
    }
    bool named = !anonymous;
    if (osi_write_all(file.get(), text) && (!present || keep_owner_and_rights(file.get(), *present)) &&
        osi_sync(file.get()) && (named = named || name_work_file(file.get(), work)) && osi_close(file) &&
        osi_rename(work, target, OSI_TARGET::REPLACE)) {
        osi_sync_directory(directory);
        return ERR_REPORT_FILE_RESULT::WRITTEN;
    }
    const int error = errno;
    const bool renamed = !file;  // closed only just before the rename, so that was what failed
    file.reset();
    if (named) {
        osi_remove_file_at(OSI_CURRENT_DIRECTORY, work);
    }
    errno = error;
    if (renamed && present && is_refused_by_directory(error)) {
        return write_in_place(*resolved, text, /*empty_first=*/true);
    }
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
            tell_failure((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": cannot open file").c_str());
            return;
        case ERR_REPORT_FILE_RESULT::WRITE_FAILED:
            tell_failure((std::string(ERR_SERVICE_REQUEST_FILE_NAME) + ": write error").c_str());
            return;
    }
} catch (const std::exception& exception) {
    tell_failure(exception.what());
}
