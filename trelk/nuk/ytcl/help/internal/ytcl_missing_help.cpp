#include "trelk/nuk/ytcl/help/internal/ytcl_missing_help.h"

#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/ytcl/internal/ytcl_error_texts.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

void ytcl_report_no_command_help(Tcl_Interp* interp, const char* command, const char* version) {
    if (gen_is_empty_string(version)) {
        ytcl_error_msg_impl(interp, YTCL_NO_COMMAND_HELP, command);
    } else {
        ytcl_error_msg_impl(interp, YTCL_NO_COMMAND_VERSION_HELP, command, version);
    }
}

void ytcl_report_no_package_help(Tcl_Interp* interp, const char* package, const char* version) {
    const std::string name = ytcl_get_long_package_name(package);
    if (gen_is_empty_string(version)) {
        ytcl_error_msg_impl(interp, YTCL_NO_PACKAGE_HELP, name.c_str());
    } else {
        ytcl_error_msg_impl(interp, YTCL_NO_PACKAGE_VERSION_HELP, name.c_str(), version);
    }
}
