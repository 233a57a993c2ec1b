#include "trelk/nuk/fio/internal/fio_copy.h"

#include <cerrno>

#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_staged_file.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"
#include "trelk/nuk/osi/osi_native_file.h"

namespace {

using enum FIO_COPY_RESULT;

// The result when what stands at the target settles the matter; no value when the copy is to be made.
std::optional<FIO_COPY_RESULT> judge_target(const std::optional<struct stat>& existing, FIO_COPY_OPTIONS options) {
    if (!existing) {
        return std::nullopt;
    }
    if (!options.overwrite) {
        return TARGET_KEPT;
    }
    const bool is_ordinary = S_ISREG(existing->st_mode) || S_ISLNK(existing->st_mode) || S_ISDIR(existing->st_mode);
    return is_ordinary && !fio_is_read_only(*existing) ? std::nullopt : std::optional(FAILED);
}

// A rename replaces a file or a link, but not even an empty directory.
bool make_room(const std::string& target, const std::optional<struct stat>& existing) {
    return !existing || !S_ISDIR(existing->st_mode) || osi_remove_directory_at(OSI_CURRENT_DIRECTORY, target);
}

}  // namespace

FIO_COPY_RESULT fio_copy_file(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options) {
    // Opened before its kind is known, so that nothing can be swapped in between the check and the copy.
    const OSI_DESCRIPTOR input = osi_open_to_inspect(source);
    const auto found = input ? osi_status_of(input.get()) : std::nullopt;
    if (!found || !S_ISREG(found->st_mode)) {
        return FAILED;
    }
    const struct stat& original = *found;
    if (const auto behind = fio_native_status(target, FIO_LINKS::FOLLOW);
        behind && fio_is_same_inode(*behind, original)) {
        return SAME_FILE;
    }
    const auto existing = fio_native_status(target, FIO_LINKS::KEEP);
    if (const auto verdict = judge_target(existing, options)) {
        return *verdict;
    }

    const auto output = FIO_STAGED_FILE::create_beside(target, original.st_mode & ACCESSPERMS);
    if (!output || !osi_copy_content(input.get(), output->descriptor())) {
        return FAILED;
    }
    output->adopt_permissions(original);
    if ((options.keep_time && !output->adopt_times(original)) || !make_room(target, existing)) {
        return FAILED;
    }
    if (output->commit(options.overwrite)) {
        return COPIED;
    }
    return !options.overwrite && errno == EEXIST ? TARGET_KEPT : FAILED;
}

FIO_COPY_RESULT fio_copy_link(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options) {
    const auto original = fio_native_status(source, FIO_LINKS::KEEP);
    const auto content = osi_read_link(source);
    if (!original || !content) {
        return FAILED;
    }
    const auto existing = fio_native_status(target, FIO_LINKS::KEEP);
    // A link must not take the place of the very file that it leads to.
    if (const auto behind = fio_native_status(source, FIO_LINKS::FOLLOW);
        behind && existing && fio_is_same_inode(*behind, *existing)) {
        return SAME_FILE;
    }
    if (const auto verdict = judge_target(existing, options)) {
        return *verdict;
    }

    const std::string temporary = fio_make_temp_name(target);
    if (!osi_make_link(*content, temporary)) {
        return FAILED;
    }
    if ((!options.keep_time || osi_set_link_times(temporary, original->st_atim, original->st_mtim)) &&
        make_room(target, existing) && osi_rename(temporary, target, OSI_TARGET::REPLACE)) {
        return COPIED;
    }
    osi_remove_file_at(OSI_CURRENT_DIRECTORY, temporary);
    return FAILED;
}
