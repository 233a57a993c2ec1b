#include "trelk/nuk/ytcl/help/ytcl_availability.h"

#include <algorithm>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/help/internal/ytcl_help_markup.h"
#include "trelk/nuk/ytcl/help/internal/ytcl_missing_help.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_error_texts.h"
#include "trelk/nuk/ytcl/internal/ytcl_installation.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"

namespace {

struct AVAILABILITY {
    bool is_readable = false;
    std::list<std::string> executables;
    std::list<std::string> commands;

    // "*" stands for every program.
    bool lists_this_executable() const {
        return std::ranges::any_of(executables, [program = ytcl_get_program_name()](const std::string& name) {
            return name == "*" || gen_stricmp(name.c_str(), program.c_str()) == 0;
        });
    }

    bool lists_command(const char* command) const {
        return command != nullptr && std::ranges::find(commands, command) != commands.end();
    }
};

AVAILABILITY read_availability(const std::string& path) {
    AVAILABILITY availability;
    const auto lines = ytcl_read_complete_lines(path);
    if (!lines) {
        return availability;
    }
    availability.is_readable = true;
    YTCL_MARKED_REGION executables(1, "executables", false);
    YTCL_MARKED_REGION commands(1, "commands", false);
    for (const std::string& line : *lines) {
        if (line.empty() || executables.take_marker(line) || commands.take_marker(line)) {
            continue;
        }
        if (executables.is_inside()) {
            availability.executables.push_back(line);
        } else if (commands.is_inside()) {
            availability.commands.push_back(line);
        }
    }
    return availability;
}

AVAILABILITY availability_of(const char* package) {
    return read_availability(ytcl_get_package_file(ytcl_get_init_directory(), package, ".exe_info"));
}

const char* plural_ending(const std::list<std::string>& names) {
    return names.size() == 1 ? "" : "s";
}

std::string indented_lines(const std::list<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += "\n\t" + name;
    }
    return text;
}

}  // namespace

bool ytcl_read_availability_file(const char* path, std::list<std::string>* executables, const char* command,
                                 bool* command_found, bool* this_executable) {
    YTCL_CHECK_TEXT(path != nullptr, "exe_info != NULL");
    YTCL_CHECK(executables != NULL);
    if (!gen_is_empty_string(command)) {
        YTCL_CHECK(command_found != NULL);
    }
    const AVAILABILITY availability = read_availability(path);
    *executables = availability.executables;
    if (command_found != nullptr) {
        *command_found = availability.lists_command(command);
    }
    if (this_executable != nullptr) {
        *this_executable = availability.lists_this_executable();
    }
    return availability.is_readable;
}

bool ytcl_is_package_for_this_executable(const char* package) {
    return availability_of(package).lists_this_executable();
}

bool ytcl_diagnose_command(Tcl_Interp* interp, const char* command, const char* version) {
    YTCL_CHECK(interp != 0);
    std::string package;  // the one that would give this program the command
    std::list<std::string> executables;
    for (const std::string& path : ytcl_find_init_files("*.exe_info")) {
        AVAILABILITY availability = read_availability(path);
        if (availability.lists_command(command)) {
            if (availability.lists_this_executable()) {
                package = FIO_PATH(path).base();
            }
            executables.splice(executables.end(), availability.executables);
        }
    }
    if (executables.empty()) {
        return false;
    }

    if (package.empty()) {
        executables.sort();
        executables.unique();
        ytcl_error_msg_impl(interp, YTCL_COMMAND_ELSEWHERE, command, plural_ending(executables),
                            indented_lines(executables).c_str());
    } else if (ytcl_get_package_version(package.c_str()).empty()) {
        ytcl_error_msg_impl(interp, YTCL_PACKAGE_NOT_LOADED, command,
                            ytcl_get_long_package_name(package.c_str()).c_str(), package.c_str());
    } else {
        ytcl_report_no_command_help(interp, command, version);
    }
    return true;
}

bool ytcl_diagnose_package(Tcl_Interp* interp, const char* package, const char* version) {
    const AVAILABILITY availability = availability_of(package);
    if (availability.executables.empty()) {
        return false;
    }
    if (availability.lists_this_executable()) {
        ytcl_report_no_package_help(interp, package, version);
    } else {
        ytcl_error_msg_impl(interp, YTCL_PACKAGE_ELSEWHERE, ytcl_get_long_package_name(package).c_str(),
                            plural_ending(availability.executables), indented_lines(availability.executables).c_str());
    }
    return true;
}
