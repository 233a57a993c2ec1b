// Path texts as users and files give them: a path, and after a NUL byte the base or directory it is related to.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/fio/fio_path.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz_text(data, size);
    const size_t split = input.find('\0');
    const std::string text(input.substr(0, split));
    const std::string other(split == std::string_view::npos ? "" : input.substr(split + 1));

    FIO_PATH path(text);
    (void)path.drive();
    (void)path.extension();
    (void)path.absolute();
    (void)path.unc();
    (void)FIO_PATH::is_unc_path(text);
    if (!path.is_legal_length()) {
        return 0;
    }
    fuzz_require(path.fullpath() == path.full_directory() + path.filename(), "the whole text is the join of its parts",
                 text);
    for (int level = -1; level <= path.levels(); ++level) {
        (void)path[level];
    }
    (void)path.tail();

    FIO_PATH copy = path;
    copy.flatten();
    FIO_PATH simplified = path;
    simplified.become_simplified();
    FIO_PATH absolute = path;
    absolute.become_absolute(other);
    if (absolute.is_legal_length()) {
        (void)absolute.get_relative_to(other);
        (void)(absolute == path);
        (void)(absolute < path);
    }

    // Like every normal form, a change of directory that would make the path too long is an internal error: a
    // careful caller, like this one, keeps within the limit.
    if (text.size() + other.size() + 2 < FIO_PATH::LENGTH_LIMIT) {
        FIO_PATH moved = path;
        moved.cd(other);
    }
    FIO_PATH renamed = path;
    renamed.tail(other).extension(other, "gz");
    FIO_PATH with_name = path;
    with_name.filename(other);
    FIO_PATH with_drive = path;
    with_drive.drive(other).base(other);
    if (with_drive.is_legal_length()) {
        (void)with_drive.fullpath();
    }
    (void)FIO_PATH::os_specific_comparison(text.c_str(), other.c_str());
    return 0;
}
