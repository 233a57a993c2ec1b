#include "trelk/nuk/ytcl/help/ytcl_help.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/help/internal/ytcl_missing_help.h"
#include "trelk/nuk/ytcl/help/ytcl_availability.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"

namespace {

constexpr size_t PAGE_WIDTH = 75;
constexpr size_t TITLE_WIDTH = 34;
constexpr char LOADED_HEADING[] = "Loaded";
constexpr char NOT_LOADED_HEADING[] = "Not Loaded";
constexpr char HINTS[] = R"(
* Type "help -tcl"
  to get an overview on Brenvox Tcl usages.

* Type "help <package name>"
  to view a list of Tcl commands available for
  the specified Brenvox Tcl package.
)";

// Makes the help files show the given version of a package, if one is given, while it lives.
class SHOWN_VERSION {
public:
    SHOWN_VERSION(const char* package, const char* version)
        : m_package(package), m_current(ytcl_get_package_version(package)) {
        if (!gen_is_empty_string(version)) {
            ytcl_set_package_version(m_package, version, true);
        }
    }
    ~SHOWN_VERSION() { ytcl_set_package_version(m_package, m_current.c_str(), false); }
    SHOWN_VERSION(const SHOWN_VERSION&) = delete;
    SHOWN_VERSION& operator=(const SHOWN_VERSION&) = delete;

private:
    const char* m_package;
    std::string m_current;
};

bool is_loaded(const std::string& package) {
    return ytcl_package_registry().package_commands.contains(package);
}

bool has_help(const std::string& package) {
    return !ytcl_get_package_help(package.c_str(), true).empty();
}

struct COLUMN {
    size_t width;
    std::vector<std::string> names{};

    void add(const std::string& name) {
        width = std::max(width, name.size());
        names.push_back(name);
    }

    std::string cell(size_t row) const { return row < names.size() ? names[row] : std::string(width, ' '); }
};

std::string package_table(Tcl_Interp* interp) {
    std::list<std::string> packages;
    ytcl_list_available_packages(interp, "", &packages);
    COLUMN loaded{std::string_view(LOADED_HEADING).size()};
    COLUMN not_loaded{std::string_view(NOT_LOADED_HEADING).size()};
    for (const std::string& package : packages) {
        (is_loaded(package) ? loaded : not_loaded).add(package);
    }

    const auto row = [&loaded](const std::string& left, const std::string& right) {
        return fmt::format("{:<{}}  {}\n", left, loaded.width, right);
    };
    const std::string page_rule(PAGE_WIDTH, '-');
    std::string text =
        fmt::format("{0}\n\n{1}\nAvailable Brenvox Tcl Packages:\n{1}\n\n", page_rule, std::string(TITLE_WIDTH, '-'));
    text += row(LOADED_HEADING, NOT_LOADED_HEADING);
    text += row(std::string(loaded.width, '-'), std::string(not_loaded.width, '-'));
    // The table ends with a row of blanks.
    for (size_t index = 0; index <= std::max(loaded.names.size(), not_loaded.names.size()); ++index) {
        text += row(loaded.cell(index), not_loaded.cell(index));
    }
    return text + HINTS + '\n' + page_rule + '\n';
}

std::string command_help(Tcl_Interp* interp, const char* package, const char* command, const char* version) {
    std::list<std::string> candidates;
    if (gen_is_empty_string(package)) {
        ytcl_list_available_packages(interp, ytcl_get_command_package(command), &candidates);
    } else {
        candidates.push_back(ytcl_get_long_package_name(package));
    }
    for (const std::string& candidate : candidates) {
        const SHOWN_VERSION shown(candidate.c_str(), version);
        std::string text =
            ytcl_display_tcl_command_help(candidate.c_str(), command, nullptr, YTCL_DISPLAY_LONG_HELP, true);
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

std::string package_help(Tcl_Interp* interp, const char* package, const char* version) {
    if (!ytcl_package_exists(interp, package)) {
        return {};
    }
    const SHOWN_VERSION shown(package, version);
    return ytcl_get_package_help(package, true);
}

}  // namespace

int ytcl_show_help(Tcl_Interp* interp, const char* package, const char* command, const char* version) {
    std::string text;
    if (!gen_is_empty_string(command)) {
        text = command_help(interp, package, command, version);
        if (text.empty()) {
            ytcl_report_no_command_help(interp, command, version);
            return TCL_ERROR;
        }
    } else if (!gen_is_empty_string(package)) {
        text = package_help(interp, package, version);
        if (text.empty()) {
            ytcl_report_no_package_help(interp, package, version);
            return TCL_ERROR;
        }
    } else {
        text = package_table(interp);
    }
    ytcl_tcl_output(interp, text.c_str(), false);
    return TCL_OK;
}

void ytcl_list_available_packages(Tcl_Interp* interp, const char* first, std::list<std::string>* out) {
    for (const auto& [package, commands] : ytcl_package_registry().package_commands) {
        if (has_help(package)) {
            out->push_back(package);
        }
    }
    for (const std::string& package : ytcl_get_known_packages(interp)) {
        if (ytcl_has_package_prefix(package) && !is_loaded(package) && has_help(package) &&
            ytcl_is_package_for_this_executable(package.c_str())) {
            out->push_back(package);
        }
    }
    if (!gen_is_empty_string(first)) {
        if (const std::string name = ytcl_get_long_package_name(first); out->remove(name) > 0) {
            out->push_front(name);
        }
    }
    Tcl_ResetResult(interp);
}
