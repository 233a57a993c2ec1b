#include "trelk/nuk/ytcl/interpreter/ytcl_tk.h"

#include <string>

#include "trelk/nuk/thr/thr_drl.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr char TK_LIBRARY[] = "libtk" TCL_VERSION ".so";
constexpr char DEFAULT_WINDOW_NAME[] = "Brenvox_tk";

bool start_tk(Tcl_Interp* interp, const char* window_name) {
    // Tk takes its options from the script's arguments.
    Tcl_SetVar2(interp, "argv", nullptr, ytcl_make_list({"-name", window_name}).c_str(), TCL_GLOBAL_ONLY);

    const THR_DRL_HANDLE library = thr_drl_load(TK_LIBRARY);
    YTCL_CHECK_TEXT(library != 0, "Unable to load Tk library");
    auto* const init = reinterpret_cast<Tcl_PackageInitProc*>(thr_drl_find_function(library, "Tk_Init"));
    YTCL_CHECK_TEXT(init != nullptr, "Unable to find Tk_Init function");
    auto* const safe_init = reinterpret_cast<Tcl_PackageInitProc*>(thr_drl_find_function(library, "Tk_SafeInit"));
    YTCL_CHECK_TEXT(safe_init != nullptr, "Unable to find Tk_SafeInit function");

    if (init(interp) != TCL_OK) {
        return false;
    }
    Tcl_EvalEx(interp, "wm withdraw .", -1, 0);
    Tcl_StaticPackage(interp, "Tk", init, safe_init);
    return true;
}

}  // namespace

bool ytcl_init_tk_window(Tcl_Interp* interp, const char* window_name) {
    static bool tried = false;
    static bool started = false;
    static std::string reason;  // why Tk did not start, told again to every later caller
    if (interp == nullptr) {
        return started;
    }
    if (!tried) {
        tried = true;
        started = start_tk(interp, window_name == nullptr ? DEFAULT_WINDOW_NAME : window_name);
        if (!started) {
            reason = Tcl_GetStringResult(interp);
        }
    } else if (!started) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(reason.data(), static_cast<int>(reason.size())));
    }
    return started;
}
