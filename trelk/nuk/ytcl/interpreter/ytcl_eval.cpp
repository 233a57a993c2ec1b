#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_debug.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr char FAILED_COMMAND[] = "Tcl command '%s' returned error: %s";

bool shows_commands() {
    static const bool on = cfg_is_on("ytcl_show_commands");
    return on;
}

bool debugs_errors() {
    static const bool on = cfg_is_on("ytcl_debug_tcl_errors");
    return on;
}

const char* error_info(Tcl_Interp* interp) {
    const char* const text = Tcl_GetVar2(interp, "errorInfo", nullptr, TCL_GLOBAL_ONLY);
    return text == nullptr ? "" : text;
}

void add_history_entry(Tcl_Interp* interp, const std::string& command) {
    const std::string script = ytcl_make_list({"history", "add", command});
    if (Tcl_EvalEx(interp, script.c_str(), -1, 0) != TCL_OK) {
        ytcl_debug("Add Tcl command '%s' to Tcl history failed; returned error: (%s)", script.c_str(),
                   error_info(interp));
    }
}

[[noreturn]] void ytcl_report_failed_command(const std::string& command, const char* info) {
    std::string text;
    MEM_DETAIL::stl_raw_sprintf(&text, FAILED_COMMAND, command.c_str(), info);
    YTCL_FAIL(text.c_str());
}

// Keeps an interpreter addressable although a command deletes it.
class PRESERVED_INTERPRETER {
public:
    explicit PRESERVED_INTERPRETER(Tcl_Interp* interp) : m_interp(interp) { Tcl_Preserve(m_interp); }
    ~PRESERVED_INTERPRETER() { Tcl_Release(m_interp); }
    PRESERVED_INTERPRETER(const PRESERVED_INTERPRETER&) = delete;
    PRESERVED_INTERPRETER& operator=(const PRESERVED_INTERPRETER&) = delete;

private:
    Tcl_Interp* m_interp;
};

}  // namespace

int ytcl_tcl_eval(Tcl_Interp* interp, const std::string& command, bool add_to_history) {
    YTCL_CHECK(interp != 0);
    if (command.empty()) {
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    const PRESERVED_INTERPRETER preserved(interp);
    if (add_to_history) {
        add_history_entry(interp, command);
    }
    if (shows_commands()) {
        ytcl_debug("Evaluating command: [%s]", command.c_str());
    }
    ytcl_reset_capture_buffer();
    const int code = Tcl_EvalEx(interp, command.c_str(), -1, 0);
    if (debugs_errors() && code != TCL_OK) {
        ytcl_debug(FAILED_COMMAND, command.c_str(), error_info(interp));
    }
    return code;
}

void ytcl_assert_successful_tcl_eval(Tcl_Interp* interp, const std::string& command) {
    YTCL_CHECK(interp != nullptr);
    const PRESERVED_INTERPRETER preserved(interp);
    if (ytcl_tcl_eval(interp, command, false) == TCL_OK) {
        return;
    }
    if (!debugs_errors()) {
        ytcl_report_failed_command(command, error_info(interp));
    }
    ytcl_debug(FAILED_COMMAND, command.c_str(), error_info(interp));
    Tcl_ResetResult(interp);
}

void ytcl_load_file(Tcl_Interp* interp, const std::string& path) {
    YTCL_CHECK(interp != 0);
    const PRESERVED_INTERPRETER preserved(interp);
    Tcl_EvalFile(interp, path.c_str());
}

const char* ytcl_tcl_get_var(Tcl_Interp* interp, const char* name) {
    YTCL_CHECK(interp != 0);
    return Tcl_GetVar2(interp, name, nullptr, 0);
}

int ytcl_tcl_set_var(Tcl_Interp* interp, const char* name, const char* value) {
    YTCL_CHECK(interp != 0);
    return Tcl_SetVar2(interp, name, nullptr, value, TCL_LEAVE_ERR_MSG) == nullptr ? TCL_ERROR : TCL_OK;
}

bool ytcl_tcl_command_exist(Tcl_Interp* interp, const char* name) {
    YTCL_CHECK(interp != 0);
    Tcl_CmdInfo info;
    return Tcl_GetCommandInfo(interp, name, &info) != 0;
}

void ytcl_set_command_status_ok(Tcl_Interp* interp) {
    YTCL_CHECK(interp != 0);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(1));
}

void ytcl_set_command_status_error(Tcl_Interp* interp) {
    YTCL_CHECK(interp != 0);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(0));
}
