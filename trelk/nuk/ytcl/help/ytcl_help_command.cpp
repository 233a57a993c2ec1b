#include <string>
#include <vector>

#include "trelk/nuk/ytcl/args/ytcl_args.h"
#include "trelk/nuk/ytcl/completion/ytcl_auto_completer.h"
#include "trelk/nuk/ytcl/help/ytcl_availability.h"
#include "trelk/nuk/ytcl/help/ytcl_help.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_error_texts.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/ytcl_tcl_args_auto.h"

namespace {

struct TOPIC {
    YTCL_AUTO_ARGUMENT_ENUM option;
    const char* block;  // of the command's own argument help
};

constexpr TOPIC TOPICS[] = {
    {YTCL_ARG_TCL, "tcl"},
    {YTCL_ARG_EXAMPLES, "examples"},
    {YTCL_ARG_BRENVOX, "brenvox"},
    {YTCL_ARG_TIMINGINFO, "timinginfo"},
    {YTCL_ARG_HALVORNINFO, "timinginfo"},
};

struct HELP_REQUEST {
    std::string name;  // of a package or a command
    std::string command;
    const char* package;
    const char* version;
};

int list_commands(Tcl_Interp* interp, const std::vector<std::string>& commands) {
    std::string text = "Available commands:";
    for (const std::string& command : commands) {
        text += "\n\t" + command;
    }
    ytcl_error_msg_impl(interp, "%s", text.c_str());
    return TCL_OK;
}

int explain_options(Tcl_Interp* interp, const HELP_REQUEST& request) {
    if (ytcl_show_help(interp, request.package, request.command.c_str(), request.version) == TCL_OK) {
        return TCL_OK;
    }
    if (!request.command.empty() &&
        (*request.package == '\0' || !ytcl_diagnose_package(interp, request.package, request.version))) {
        ytcl_diagnose_command(interp, request.command.c_str(), request.version);
    }
    return TCL_ERROR;
}

int explain_name(Tcl_Interp* interp, const HELP_REQUEST& request) {
    const char* const name = request.name.c_str();
    if (ytcl_show_help(interp, name, request.command.c_str(), request.version) == TCL_OK ||
        ytcl_show_help(interp, request.package, name, request.version) == TCL_OK) {
        return TCL_OK;
    }
    if (ytcl_diagnose_package(interp, name, request.version) || ytcl_diagnose_command(interp, name, request.version)) {
        return TCL_ERROR;
    }
    if (*request.version == '\0') {
        ytcl_error_msg_impl(interp, YTCL_ILLEGAL_NAME, name);
    } else {
        ytcl_error_msg_impl(interp, YTCL_ILLEGAL_NAME_VERSION, name, request.version);
    }
    return TCL_ERROR;
}

int explain(Tcl_Interp* interp, HELP_REQUEST request) {
    std::string& pattern = request.command.empty() ? request.name : request.command;
    if (pattern.find('*') != std::string::npos) {
        std::vector<std::string> matches;
        ytcl_get_auto_completer()->match_pattern(pattern, &matches);
        if (matches.size() > 1) {
            return list_commands(interp, matches);
        }
        if (!matches.empty()) {
            pattern = matches.front();
        }
    }
    return request.name.empty() ? explain_options(interp, request) : explain_name(interp, request);
}

}  // namespace

int ytcl_help_cmd(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
    YTCL_ARGS args;
    bool help_displayed = false;
    if (const int code = ytcl_process_arguments(YTCL_CMD_HELP, args, &help_displayed, argc, argv);
        code != TCL_OK || help_displayed) {
        return code;
    }
    const HELP_REQUEST request{.name = args.get_one_arg_pos_option(YTCL_ARG_PACKAGE_OR_COMMAND_NAME),
                               .command = args.get_one_arg_option(YTCL_ARG_CMD),
                               .package = args.get_one_arg_option(YTCL_ARG_PKG),
                               .version = args.get_one_arg_option(YTCL_ARG_VERSION)};

    if (args.get_no_arg_option(YTCL_ARG_SEARCH)) {
        return ytcl_diagnose_command(interp, request.name.c_str(), request.version) ? TCL_ERROR : TCL_OK;
    }
    for (const TOPIC& topic : TOPICS) {
        if (args.get_no_arg_option(topic.option)) {
            ytcl_display_tcl_command_help("help", "help", topic.block, YTCL_DISPLAY_ARGUMENT_HELP, false);
            return TCL_OK;
        }
    }
    return explain(interp, request);
}
