#include "trelk/nuk/ytcl/help/ytcl_help_files.h"

#include <algorithm>
#include <istream>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/help/internal/ytcl_help_markup.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

std::vector<std::string> read_help_file(const char* package, const char* command) {
    return ytcl_read_complete_lines(ytcl_get_help_file_name(package, command)).value_or(std::vector<std::string>());
}

std::string extract_command_help(const char* package, const char* command, YTCL_SECTION_FILTER sections) {
    YTCL_MARKED_REGION command_region(1, command == nullptr ? "" : command);
    YTCL_VERSION_FILTER version(ytcl_get_package_version(package));
    std::string text;
    for (const std::string& line : read_help_file(package, command)) {
        const bool is_text = !command_region.take_marker(line) && !version.take_marker(line) &&
                             !sections.take_marker(line) && !version.take_listed_version(line);
        if (version.is_finished()) {
            break;
        }
        if (is_text && command_region.is_inside() && version.is_inside() && sections.admits_text()) {
            text += line + '\n';
        }
    }
    return text;
}

std::string extract_package_help(const char* package) {
    YTCL_VERSION_FILTER version(ytcl_get_package_version(package));
    std::string text;
    for (const std::string& line : read_help_file(package, nullptr)) {
        const bool is_text = !version.take_marker(line) && !version.take_listed_version(line);
        if (version.is_finished()) {
            break;
        }
        if (is_text && version.is_inside()) {
            text += line + '\n';
        }
    }
    return text;
}

bool is_installed(const char* package) {
    return FIO_FILE_SYSTEM::is_regular_file(ytcl_get_package_file(ytcl_get_init_directory(), package, ".tcl")) ||
           FIO_FILE_SYSTEM::is_regular_file(ytcl_get_help_file_name(package, nullptr));
}

}  // namespace

std::string ytcl_display_tcl_command_help(const char* package, const char* command, const char* argument,
                                          YTCL_DISPLAY_MODE_ENUM mode, bool to_string) {
    const bool shows_argument = mode == YTCL_DISPLAY_ARGUMENT_HELP;
    if (shows_argument) {
        YTCL_CHECK(argument != NULL);
    }
    std::string text = extract_command_help(package, command, {mode, shows_argument ? argument : ""});
    if (to_string || text.empty()) {
        return text;
    }
    ytcl_tcl_output(nullptr, text.c_str(), true);
    return {};
}

std::string ytcl_get_package_help(const char* package, bool quiet) {
    std::string text = extract_package_help(package);
    if (!text.empty()) {
        if (!quiet) {
            ytcl_tcl_output(nullptr, text.c_str(), true);
        }
    } else if (ytcl_is_internal_mode() && ytcl_package_exists(nullptr, package)) {
        text = "ERROR: Hidden Brenvox Tcl package name: " + std::string(package) + ". No help is available.";
        if (!quiet) {
            ytcl_print_msg_impl("%s", text.c_str());
        }
    }
    return text;
}

bool ytcl_package_exists(Tcl_Interp* interp, const char* package, bool* loaded) {
    if (interp == nullptr) {
        interp = ytcl_get_interpreter();
    }
    const std::string name = ytcl_get_long_package_name(package);
    const bool exists = is_installed(package) && std::ranges::count(ytcl_get_known_packages(interp), name) > 0;
    if (loaded != nullptr) {
        *loaded = exists && ytcl_tcl_eval(interp, ytcl_make_list({"package", "present", name}), false) == TCL_OK;
    }
    if (exists) {
        Tcl_ResetResult(interp);
    }
    return exists;
}

std::string ytcl_get_help_file_name(const char* package, const char* command) {
    const std::string kind = gen_is_empty_string(command) ? "" : ".cmds";
    const std::string directory = ytcl_get_init_directory();
    if (ytcl_is_internal_mode()) {
        std::string hidden =
            ytcl_get_package_file(gen_get_unshipped_tcl_fullpath() + "init/", package, kind + ".hidden.hlp");
        if (FIO_FILE_SYSTEM::is_regular_file(hidden)) {
            return hidden;
        }
    }
    if (ytcl_is_internal_mode() || ytcl_is_advanced_mode()) {
        std::string advanced = ytcl_get_package_file(directory, package, kind + ".advanced.hlp");
        if (FIO_FILE_SYSTEM::is_regular_file(advanced)) {
            return advanced;
        }
    }
    return ytcl_get_package_file(directory, package, kind + ".hlp");
}

bool ytcl_read_whole_line(std::istream& in, std::string* line) {
    line->clear();
    std::getline(in, *line);
    if (in.good() && line->ends_with('\r')) {
        line->pop_back();
    }
    return !in.fail();
}
