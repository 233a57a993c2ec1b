// A library with a Tcl package, for the loader to find.

#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

constexpr char PACKAGE[] = "::brenvox::sample";

int sample_cmd(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    return TCL_OK;
}

YTCL_CALLBACK g_commands[] = {{nullptr, "sample", sample_cmd}, {}};

}  // namespace

extern "C" __attribute__((visibility("default"))) int sample_register_tcl() {
    ytcl_begin_package_setup(PACKAGE, "1.0", nullptr, nullptr, false);
    ytcl_register_callbacks(g_commands);
    ytcl_end_package_setup();
    return Tcl_PkgProvideEx(ytcl_get_interpreter(), PACKAGE, "1.0", nullptr);
}

extern "C" __attribute__((visibility("default"))) void sample_unregister_tcl() {
    ytcl_begin_package_setup(PACKAGE, "1.0", "ytcl_sample_package", "sample", true);
    ytcl_unregister_package(ytcl_get_interpreter());
    ytcl_end_package_setup();
}
