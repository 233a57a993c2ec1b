#include "trelk/nuk/gen/paths/gen_temp.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/internal/gen_check.h"
#include "trelk/nuk/gen/internal/gen_system.h"
#include "trelk/nuk/gen/paths/internal/gen_directory_text.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_open_flags.h"

namespace {

constexpr size_t PREFIX_LENGTH = 3;
constexpr int EXTENSION_ATTEMPTS = 5;
constexpr int NAME_ATTEMPTS = 100;

uint32_t random_bits() {
    const std::optional<uint32_t> bits = gen_system_random_bits();
    GEN_CHECK_TEXT(bits.has_value(), "Couldn't get unique path name!");
    return *bits;
}

// Sets errno to EEXIST when the name is taken.
bool create_exclusively(const FIO_PATH& path) {
    if (!path.is_legal_length()) {
        errno = ENAMETOOLONG;
        return false;
    }
    constexpr int FLAGS = OSI_O_WRONLY | OSI_O_CREAT | OSI_O_EXCL | OSI_O_NOINHERIT;
    return static_cast<bool>(OSI_DESCRIPTOR(FIO_FILE_SYSTEM::open(path.fullpath().c_str(), FLAGS, S_IRUSR | S_IWUSR)));
}

// Draws names until `create` succeeds with one. Gives "" once it fails for another reason than a name that is taken.
template <class DRAW, class CREATE>
std::string create_under_new_name(DRAW draw, CREATE create) {
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        const std::string name = draw();
        if (create(name)) {
            return name;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return "";
}

// The first `count` characters of a UTF-8 text, so that no character is cut in two.
std::string first_characters(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t taken = 0; taken < count && end < text.size(); ++taken) {
        for (++end; end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++end) {
        }
    }
    return text.substr(0, end);
}

}  // namespace

std::string gen_get_temp_path() {
    for (const char* variable : {"TMP", "TEMP", "TMPDIR"}) {
        if (const std::optional<std::string> directory = gen_system_environment_path(variable);
            directory && !directory->empty()) {
            return gen_with_final_separator(*directory);
        }
    }
    return "/tmp/";
}

std::string gen_create_temp_file(const std::string& directory, const std::string& prefix) {
    const auto draw = [&] {
        std::string number;
        MEM_DETAIL::stl_raw_sprintf(&number, "%X", random_bits());
        return gen_with_final_separator(directory) + first_characters(prefix, PREFIX_LENGTH) + number + ".TMP";
    };
    return FIO_PATH(create_under_new_name(draw, create_exclusively)).fullpath();
}

std::string gen_create_temp_file_with_extension(const std::string& directory, const std::string& prefix,
                                                const std::string& extension) {
    for (int attempt = 0; attempt < EXTENSION_ATTEMPTS; ++attempt) {
        const std::string reservation = gen_create_temp_file(directory, prefix);
        if (reservation.empty()) {
            break;
        }
        const FIO_PATH candidate = FIO_PATH(reservation).extension(extension);
        if (candidate.access_fullpath() == reservation || create_exclusively(candidate)) {
            return candidate.fullpath();
        }
        FIO_FILE_SYSTEM::remove(reservation);
    }
    return "";
}

std::string gen_unique_path(const char* /*directory*/) {
    std::string name;
    MEM_DETAIL::stl_raw_sprintf(&name, "%x%x.tmp", static_cast<uint32_t>(std::time(nullptr)), random_bits());
    return name;
}

bool gen_create_unique_dir(const std::string& parent, std::string& result, bool create) {
    const std::string directory = gen_with_final_separator(parent);
    const auto draw = [&] { return directory + gen_unique_path(nullptr); };
    const auto make_directory = [](const std::string& name) { return FIO_FILE_SYSTEM::mkdir(name.c_str()) == 0; };
    if (!create) {
        result = draw();
    } else if (directory.empty() || FIO_FILE_SYSTEM::create(directory)) {
        result = create_under_new_name(draw, make_directory);
    } else {
        result.clear();
    }
    return !result.empty();
}

std::string gen_get_user_profile_directory() {
    for (const char* variable : {"USERPROFILE", "HOME", "TMP", "TEMP"}) {
        if (const std::optional<std::string> directory = gen_system_environment_path(variable);
            directory && FIO_FILE_SYSTEM::exists(*directory)) {
            return *directory;
        }
    }
    const std::string home = gen_system_home_directory();
    return FIO_FILE_SYSTEM::exists(home) ? home : "/";
}

std::string gen_sync_path_separators(const std::string& path) {
    std::string result = path;
    std::ranges::replace(result, '\\', '/');
    return result;
}
