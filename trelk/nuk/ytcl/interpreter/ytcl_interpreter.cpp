#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/mem/mem_callbacks.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_debug.h"
#include "trelk/nuk/ytcl/internal/ytcl_global_commands.h"
#include "trelk/nuk/ytcl/internal/ytcl_package_registry.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/values/ytcl_tcl_utils.h"

namespace {

constinit std::atomic<int> g_use_count = 0;
constinit Tcl_Interp* g_interpreter = nullptr;
std::thread::id g_creating_thread;
constinit Tcl_CmdInfo g_builtin_load{};

bool other_threads_are_allowed() {
    static const bool allowed = cfg_is_on("ytcl_allow_access_to_interpreter_from_other_threads");
    return allowed;
}

// Tcl keeps data for each thread that has had an interpreter, and frees it only when told to.
void finalize_tcl_when_thread_ends() {
    struct FINALIZER {
        ~FINALIZER() { Tcl_FinalizeThread(); }
    };
    // The process interpreter outlives the thread that created it.
    if (!ytcl_is_main_thread() && !other_threads_are_allowed()) {
        thread_local const FINALIZER finalizer;
    }
}

// Once Tcl has wound itself up, as its "exit" command makes it do, no interpreter may be touched.
void abandon_interpreter(ClientData) {
    g_interpreter = nullptr;
}

void create_process_interpreter() {
    g_interpreter = ytcl_create_interpreter();
    g_creating_thread = std::this_thread::get_id();
    Tcl_Preserve(g_interpreter);
    Tcl_CreateExitHandler(abandon_interpreter, nullptr);
    Tcl_GetCommandInfo(g_interpreter, "load", &g_builtin_load);
    ytcl_setup_interpreter(g_interpreter);
    ytcl_debug("Creating YTCL interpreter");
}

void end_process_interpreter() {
    Tcl_DeleteExitHandler(abandon_interpreter, nullptr);
    // Tcl aborts when another thread deletes an interpreter.
    if (g_creating_thread == std::this_thread::get_id()) {
        // An unfinished line would be lost: the channel outlives the interpreter.
        if (const Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) {
            Tcl_Flush(out);
        }
        ytcl_destroy_interpreter(g_interpreter);
        if (!Tcl_InterpActive(g_interpreter)) {
            Tcl_Release(g_interpreter);
        }
    }
    g_interpreter = nullptr;
}

bool ytcl_run_internal_tcl_cmd_callback(const char* command) {
    return ytcl_run_internal_tcl_cmd(ytcl_get_interpreter(), command, true);
}

// The library's own use of itself, from load to unload.
struct LIBRARY_USE {
    LIBRARY_USE() {
        mem_set_ytcl_run_internal_tcl_cmd_callback(ytcl_run_internal_tcl_cmd_callback);
        other_threads_are_allowed();
        ytcl_exe_init();
    }
    ~LIBRARY_USE() {
        mem_set_ytcl_run_internal_tcl_cmd_callback(nullptr);
        ytcl_exe_fini();
    }
};

const LIBRARY_USE g_library_use;

}  // namespace

void ytcl_start_tcl() {
    static std::once_flag started;
    std::call_once(started, [] {
        Tcl_FindExecutable(gen_get_executable_fullpath().c_str());
        // Tcl goes by the locale, but the framework's texts and file names are UTF-8 under any.
        Tcl_SetSystemEncoding(nullptr, "utf-8");
    });
}

void ytcl_exe_init() {
    ++g_use_count;
    if (auto& records = ytcl_package_registry().records; !records) {
        records.emplace();
    }
}

void ytcl_exe_fini() {
    if (g_use_count-- != 1) {
        return;
    }
    if (g_interpreter != nullptr) {
        end_process_interpreter();
    }
    ytcl_package_registry().registered_tables.clear();
    ytcl_package_registry().records.reset();
}

Tcl_Interp* ytcl_get_interpreter() {
    if (!ytcl_is_main_thread() && !other_threads_are_allowed()) {
        return nullptr;
    }
    if (g_interpreter == nullptr) {
        create_process_interpreter();
    }
    return g_interpreter;
}

bool ytcl_is_interpreter_initialized() {
    return ytcl_is_main_thread() && g_interpreter != nullptr;
}

Tcl_Interp* ytcl_create_interpreter() {
    ytcl_start_tcl();
    finalize_tcl_when_thread_ends();
    Tcl_Interp* const interp = Tcl_CreateInterp();
    YTCL_CHECK(interp != NULL);
    if (Tcl_Init(interp) != TCL_OK) {
        YTCL_FAIL(("Error: \"YTCL\": " + std::string(Tcl_GetStringResult(interp))).c_str());
    }
    const char* const script = gen_get_is_ui_process() ? "msg_ui_puts.tcl" : "msg_puts.tcl";
    ytcl_load_file(interp, gen_get_tcl_internal_fullpath() + script);
    Tcl_SetVar2(interp, "tcl_precision", nullptr, "12", TCL_GLOBAL_ONLY);
    return interp;
}

void ytcl_destroy_interpreter(Tcl_Interp* interp) {
    if (interp != nullptr && !Tcl_InterpDeleted(interp)) {
        Tcl_DeleteInterp(interp);
    }
}

bool ytcl_is_main_thread() {
    return thr_thread_self() == THR_THREAD_MAIN_ID;
}

bool ytcl_is_in_use() {
    return g_use_count > 0;
}

Tcl_Interp* ytcl_peek_interpreter() {
    return g_interpreter;
}

const Tcl_CmdInfo& ytcl_get_builtin_load_command() {
    return g_builtin_load;
}
