#include "trelk/nuk/ytcl/commands/ytcl_tcl.h"

#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/help/ytcl_help.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_global_commands.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_package_loading.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

using COMMAND_WORK = int (*)(const YTCL_CALL& call);

void record_words(YTCL_CALL& call, std::span<const char* const> texts) {
    call.texts = texts;
}

void record_words(YTCL_CALL& call, std::span<Tcl_Obj* const> values) {
    call.values = values;
}

// The Tcl procedure of a command: it does the work unless the parser has answered the call.
template <YTCL_AUTO_COMMAND_ENUM COMMAND, COMMAND_WORK WORK, class WORD>
int procedure(ClientData /*client_data*/, Tcl_Interp* interp, int count, WORD words[]) {
    YTCL_ARGS args;
    bool help_displayed = false;
    const int code = ytcl_process_arguments(COMMAND, args, &help_displayed, count, words);
    if (code != TCL_OK || help_displayed) {
        return code;
    }
    YTCL_CALL call{interp, args};
    record_words(call, std::span<const WORD>(words, static_cast<size_t>(count)));
    return WORK(call);
}

template <YTCL_AUTO_COMMAND_ENUM COMMAND, COMMAND_WORK WORK>
constexpr YTCL_CALLBACK string_command(const char* name) {
    return {procedure<COMMAND, WORK, const char*>, name, nullptr};
}

template <YTCL_AUTO_COMMAND_ENUM COMMAND, COMMAND_WORK WORK>
constexpr YTCL_CALLBACK object_command(const char* name) {
    return {nullptr, name, procedure<COMMAND, WORK, Tcl_Obj* const>};
}

int issue_tcl_result_error(const YTCL_CALL& /*call*/) {
    return TCL_ERROR;
}

int issue_tcl_error(const YTCL_CALL& call) {
    ytcl_error_msg_impl(call.interp, "ERROR: %s", call.positional(YTCL_ARG_ERROR_TEXT));
    return TCL_OK;
}

int issue_internal_error(const YTCL_CALL& call) {
    YTCL_FAIL(call.positional(YTCL_ARG_ERROR_TEXT));
}

int set_dll_loading(const YTCL_CALL& call) {
    ytcl_set_dynamically_loading(call.has(YTCL_ARG_DYNAMIC));
    return TCL_OK;
}

constinit YTCL_CALLBACK g_misc_commands[] = {
    string_command<YTCL_CMD_CFG_IS_ON, ytcl_run_cfg_is_on>("cfg_is_on"),
    string_command<YTCL_CMD_SET_PROCESS_LOG_SUFFIX, ytcl_run_set_process_log_suffix>("set_process_log_suffix"),
    object_command<YTCL_CMD_LOAD_PACKAGE, ytcl_run_load_package>("load_package"),
    string_command<YTCL_CMD_RECORD_TCL_CMD, ytcl_run_record_tcl_cmd>("record_tcl_cmd"),
    string_command<YTCL_CMD_GET_COMPLETE_CMDS, ytcl_run_get_complete_cmds>("get_complete_cmds"),
    string_command<YTCL_CMD_INIT_TK, ytcl_run_init_tk>("init_tk"),
    string_command<YTCL_CMD_MSG_VDEBUG, ytcl_run_msg_vdebug>("msg_vdebug"),
    string_command<YTCL_CMD_ZEXEC, ytcl_run_zexec>("zexec"),
    string_command<YTCL_CMD_ZEXIT, ytcl_run_zexit>("zexit"),
    string_command<YTCL_CMD_ZEVAL, ytcl_run_zeval>("zeval"),
    string_command<YTCL_CMD_ZPUTS, ytcl_run_zputs>("zputs"),
    {ytcl_load_cmd, "load"},
    string_command<YTCL_CMD_ZFAULT, ytcl_run_zfault>("zfault"),
    string_command<YTCL_CMD_POST_MESSAGE, ytcl_run_post_message>("post_message"),
    string_command<YTCL_CMD_GET_MESSAGE_COUNT, ytcl_run_get_message_count>("get_message_count"),
    object_command<YTCL_CMD_GET_COLLECTION_SIZE, ytcl_run_get_collection_size>("get_collection_size"),
    string_command<YTCL_CMD_ESCAPE_BRACKETS, ytcl_run_escape_brackets>("escape_brackets"),
    string_command<YTCL_CMD_ENABLE_NATURAL_BUS_NAMING, ytcl_run_enable_natural_bus_naming>("enable_natural_bus_naming"),
    string_command<YTCL_CMD_DISABLE_NATURAL_BUS_NAMING, ytcl_run_disable_natural_bus_naming>(
        "disable_natural_bus_naming"),
    string_command<YTCL_CMD_SET_BRENVOX_ARRAY, ytcl_run_set_brenvox_array>("set_brenvox_array"),
    string_command<YTCL_CMD_GET_BRENVOX_LEGAL_STRING, ytcl_run_get_brenvox_legal_string>("get_brenvox_legal_string"),
    string_command<YTCL_CMD_SW_EDITION_IS, ytcl_run_sw_edition_is>("sw_edition_is"),
    string_command<YTCL_CMD_GET_ENVIRONMENT_INFO, ytcl_run_get_environment_info>("get_environment_info"),
    object_command<YTCL_CMD_FOREACH_IN_COLLECTION, ytcl_run_foreach_in_collection>("foreach_in_collection"),
    object_command<YTCL_CMD_CREATE_TEST_COLLECTION, ytcl_run_create_test_collection>("create_test_collection"),
    string_command<YTCL_CMD_STOPWATCH, ytcl_run_stopwatch>("stopwatch"),
    string_command<YTCL_CMD_CHECKSUM, ytcl_run_checksum>("checksum"),
    string_command<YTCL_CMD_READ_LARGE_FILE, ytcl_run_read_large_file>("read_large_file"),
    string_command<YTCL_CMD_SET_FILE_LOCK, ytcl_run_set_file_lock>("set_file_lock"),
    string_command<YTCL_CMD_IPC_SH_MODE_OUTPUT_TO_STDOUT, ytcl_run_ipc_sh_mode_output_to_stdout>(
        "ipc_sh_mode_output_to_stdout"),
    string_command<YTCL_CMD_YTCL_TEST_ISSUE_TCL_RESULT_ERROR, issue_tcl_result_error>(
        "ytcl_test_issue_tcl_result_error"),
    string_command<YTCL_CMD_YTCL_TEST_ISSUE_TCL_ERROR, issue_tcl_error>("ytcl_test_issue_tcl_error"),
    string_command<YTCL_CMD_YTCL_TEST_ISSUE_INTERNAL_ERROR, issue_internal_error>("ytcl_test_issue_internal_error"),
    string_command<YTCL_CMD_YTCL_TEST_GENERATE_DEBUG_MESSAGES, ytcl_run_generate_debug_messages>(
        "ytcl_test_generate_debug_messages"),
    string_command<YTCL_CMD_PB_EVAL, ytcl_run_pb_eval>("pb_eval"),
    {},
};

constinit YTCL_CALLBACK g_help_commands[] = {
    {ytcl_help_cmd, "help"},
    {ytcl_set_dll_loading_cmd, "set_dll_loading"},
    {},
};

// Lets "load {} Misc" find the packages without a file.
struct STATIC_PACKAGES {
    STATIC_PACKAGES() {
        if (!ytcl_is_dynamically_loading()) {
            Tcl_StaticPackage(nullptr, "Help", Help_Init, nullptr);
            Tcl_StaticPackage(nullptr, "Misc", Misc_Init, nullptr);
        }
    }
};

const STATIC_PACKAGES g_static_packages;

}  // namespace

int ytcl_set_dll_loading_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char* argv[]) {
    return procedure<YTCL_CMD_SET_DLL_LOADING, set_dll_loading>(client_data, interp, argc, argv);
}

int YTCL_CALL::answer(const char* text) const {
    ytcl_tcl_output(interp, text, false);
    return TCL_OK;
}

int YTCL_CALL::answer(Tcl_WideInt number) const {
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj(number));
    return TCL_OK;
}

int ytcl_misc_register_tcl() {
    return ytcl_provide_misc_package(g_misc_commands);
}

int ytcl_help_register_tcl() {
    return ytcl_provide_help_package(g_help_commands);
}

void ytcl_misc_unregister_tcl() {}

void ytcl_help_unregister_tcl() {}

int Misc_Init(Tcl_Interp* /*interp*/) {
    Tcl_StaticPackage(nullptr, "Help", Help_Init, nullptr);
    ytcl_misc_register_tcl();
    return TCL_OK;
}

int Help_Init(Tcl_Interp* /*interp*/) {
    Tcl_StaticPackage(nullptr, "Misc", Misc_Init, nullptr);
    ytcl_help_register_tcl();
    return TCL_OK;
}

int Misc_Unload(Tcl_Interp* /*interp*/, int /*flags*/) {
    return TCL_OK;
}

int Help_Unload(Tcl_Interp* /*interp*/, int /*flags*/) {
    return TCL_OK;
}
