#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "trelk/nuk/fio/internal/fio_copy.h"
#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_staged_file.h"
#include "trelk/nuk/fio/internal/fio_temp_name.h"

namespace {

using enum FIO_COPY_RESULT;

constexpr size_t KERNEL_BLOCK_SIZE = size_t{1} << 30;
constexpr size_t BUFFER_SIZE = size_t{128} << 10;

bool copy_content(int source, int target) {
    // The kernel copies what it can. Whatever stops it, the plain loop finishes the job or meets the real error.
    while (copy_file_range(source, nullptr, target, nullptr, KERNEL_BLOCK_SIZE, 0) > 0) {
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(BUFFER_SIZE);
    for (;;) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(source, buffer.get(), BUFFER_SIZE));
        if (count <= 0) {
            return count == 0;
        }
        if (!osi_write_all(target, {buffer.get(), static_cast<size_t>(count)})) {
            return false;
        }
    }
}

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
    return !existing || !S_ISDIR(existing->st_mode) || rmdir(target.c_str()) == 0;
}

}  // namespace

FIO_COPY_RESULT fio_copy_file(const std::string& source, const std::string& target, FIO_COPY_OPTIONS options) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer before its kind could be checked.
    const OSI_DESCRIPTOR input(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat original {};
    if (!input || fstat(input.get(), &original) != 0 || !S_ISREG(original.st_mode)) {
        return FAILED;
    }
    if (const auto behind = fio_native_status(target, FIO_LINKS::FOLLOW);
        behind && fio_is_same_inode(*behind, original)) {
        return SAME_FILE;
    }
    const auto existing = fio_native_status(target, FIO_LINKS::KEEP);
    if (const auto verdict = judge_target(existing, options)) {
        return *verdict;
    }

    const auto output = FIO_STAGED_FILE::create_beside(target, original.st_mode & ACCESSPERMS);
    if (!output || !copy_content(input.get(), output->descriptor())) {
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
    const auto content = fio_native_read_link(source);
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
    if (symlink(content->c_str(), temporary.c_str()) != 0) {
        return FAILED;
    }
    const timespec times[] = {original->st_atim, original->st_mtim};
    if ((!options.keep_time || utimensat(AT_FDCWD, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0) &&
        make_room(target, existing) && fio_native_rename(temporary, target)) {
        return COPIED;
    }
    unlink(temporary.c_str());
    return FAILED;
}
