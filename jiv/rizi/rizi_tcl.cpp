#include "jiv/rizi/rizi_tcl.h"

#include <tcl.h>

#include <optional>
#include <string_view>

#include "jiv/rizi/internal/rizi_check.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_tcl_args_auto.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

std::optional<QString> stored_text(RIZI_REGISTRY_KEY& group, const QString& name) {
    QVariant value;
    return group.get_value(name, &value) ? std::optional(value.toString()) : std::nullopt;
}

// Turns the widget library's "<can change> <colour> <colour> <size> <bold> <italic> ..., <family>" into a style-sheet
// font.
std::optional<QString> describe_font(const QString& stored) {
    enum FIELD { SIZE = 3, BOLD, ITALIC, LEAST_COUNT = 7 };
    const QStringList fields = stored.split(' ');
    const QStringList halves = stored.split(',');
    if (fields.size() < LEAST_COUNT || halves.size() != 2) {
        return std::nullopt;
    }
    return QString("%1%2%3pt \"%4\"")
        .arg(fields[ITALIC] == "1" ? "italic " : "", fields[BOLD] == "1" ? "bold " : "", fields[SIZE],
             halves[1].trimmed())
        .trimmed();
}

int get_appearance(Tcl_Interp* interp, const YTCL_ARGS& args) {
    const std::string_view key = args.get_one_arg_pos_option(RIZI_ARG_KEY);
    RIZI_REGISTRY_KEY group(RIZI_REGISTRY_KEY::VEXQ);
    std::optional<QString> answer;
    if (key == "background_color") {
        answer = stored_text(group, "VEXQ_GENERAL_BACKGROUND_COLOR");
    } else if (key == "system_font") {
        answer = describe_font(stored_text(group, "VEXQ_GUI_FONT").value_or(""));
    } else {
        ytcl_error_msg_impl(interp, "ERROR: The specified key %s is unknown.", key.data());
        return TCL_ERROR;
    }
    if (!answer) {
        ytcl_error_msg_impl(interp, "ERROR: The specified key %s does not exist.", key.data());
        return TCL_ERROR;
    }
    ytcl_tcl_output(interp, qUtf8Printable(*answer), false);
    return TCL_OK;
}

void create_value(Tcl_Interp* /*interp*/, const YTCL_ARGS& args, RIZI_REGISTRY_KEY& group) {
    group.set_value(args.get_one_arg_option(RIZI_ARG_KEY), QString(args.get_one_arg_option(RIZI_ARG_VALUE)));
}

// A key with slashes between names was written into a sub-group of the type's group, and is read from there.
void read_value(Tcl_Interp* interp, const YTCL_ARGS& args, RIZI_REGISTRY_KEY& group) {
    QStringList path = QString::fromUtf8(args.get_one_arg_option(RIZI_ARG_KEY)).split('/', Qt::SkipEmptyParts);
    const QString name = path.isEmpty() ? QString() : path.takeLast();
    RIZI_REGISTRY_KEY inner(group, path.join('/'));
    ytcl_tcl_output(interp, qUtf8Printable(stored_text(inner, name).value_or("")), false);
}

void list_names(Tcl_Interp* interp, const YTCL_ARGS& /*args*/, RIZI_REGISTRY_KEY& group) {
    for (const QString& name : group.allKeys()) {
        Tcl_AppendElement(interp, qUtf8Printable(name));
    }
}

void clear_values(Tcl_Interp* /*interp*/, const YTCL_ARGS& /*args*/, RIZI_REGISTRY_KEY& group) {
    group.clear_registry_key();
}

// QSettings drops slashes of either kind, so such a name would stand for the enclosing group.
bool names_nothing(std::string_view name) {
    return name.find_first_not_of("/\\") == std::string_view::npos;
}

template <auto WORK>
int in_group(Tcl_Interp* interp, const YTCL_ARGS& args) {
    const char* type = args.get_one_arg_pos_option(RIZI_ARG_TYPE);
    if (names_nothing(type)) {
        ytcl_error_msg_impl(interp, "ERROR: The registry type cannot be empty.");
        return TCL_ERROR;
    }
    if (args.option_exists(RIZI_ARG_KEY) && names_nothing(args.get_one_arg_option(RIZI_ARG_KEY))) {
        ytcl_error_msg_impl(interp, "ERROR: The key cannot be empty.");
        return TCL_ERROR;
    }
    // A key reads no value whose name holds a backslash, so such a value could never be read back.
    if (const char* key = args.option_exists(RIZI_ARG_KEY) ? args.get_one_arg_option(RIZI_ARG_KEY) : "";
        WORK == create_value && std::string_view(key).find('\\') != std::string_view::npos) {
        ytcl_error_msg_impl(interp, "ERROR: The key %s cannot hold a backslash.", key);
        return TCL_ERROR;
    }
    RIZI_REGISTRY_KEY group(type);
    WORK(interp, args, group);
    // A change is in the file when the command returns, or the command fails.
    if (!group.sync()) {
        ytcl_error_msg_impl(interp, "ERROR: The settings could not be saved to %s.", qUtf8Printable(group.fileName()));
        return TCL_ERROR;
    }
    return TCL_OK;
}

template <RIZI_AUTO_COMMAND_ENUM COMMAND, auto WORK>
int procedure(ClientData /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    YTCL_ARGS args;
    bool help_displayed = false;
    const int code = rizi_process_arguments(COMMAND, args, &help_displayed, argc, argv);
    return code != TCL_OK || help_displayed ? code : WORK(interp, args);
}

constinit YTCL_CALLBACK g_commands[] = {
    {procedure<RIZI_CMD_GUI_SETTINGS_GET_VALUE, get_appearance>, "gui_settings::get_value"},
    {procedure<RIZI_CMD_RIZI_CREATE_REGISTRY, in_group<create_value>>, "rizi_create_registry"},
    {procedure<RIZI_CMD_RIZI_READ_REGISTRY, in_group<read_value>>, "rizi_read_registry"},
    {procedure<RIZI_CMD_RIZI_GET_ALL_KEYS, in_group<list_names>>, "rizi_get_all_keys"},
    {procedure<RIZI_CMD_RIZI_CLEAR_REGISTRY, in_group<clear_values>>, "rizi_clear_registry"},
    {},
};

struct STATIC_PACKAGE {
    STATIC_PACKAGE() {
        if (!ytcl_is_dynamically_loading()) {
            Tcl_StaticPackage(nullptr, "Gui_settings", Gui_settings_Init, nullptr);
        }
    }
};

const STATIC_PACKAGE g_static_package;

}  // namespace

int rizi_gui_settings_register_tcl() {
    RIZI_CHECK_TEXT(ytcl_get_interpreter() != nullptr,
                    "A Tcl interpreter must exist before registering ::brenvox::gui_settings!");
    return rizi_provide_gui_settings_package(g_commands);
}

void rizi_gui_settings_unregister_tcl() {
    Tcl_Interp* interp = ytcl_get_interpreter();
    RIZI_CHECK(interp != NULL);
    ytcl_begin_package_setup("::brenvox::gui_settings", "1.0", "jiv_rizi", "rizi_gui_settings", true);
    ytcl_unregister_package(interp);
    ytcl_end_package_setup();
}

int Gui_settings_Init(Tcl_Interp* /*interp*/) {
    rizi_gui_settings_register_tcl();
    return TCL_OK;
}

int Gui_settings_Unload(Tcl_Interp* /*interp*/, int /*flags*/) {
    rizi_gui_settings_unregister_tcl();
    return TCL_OK;
}
