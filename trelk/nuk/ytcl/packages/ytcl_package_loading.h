// Bringing packages into an interpreter. For the interpreter's thread only.
#pragma once

#include <tcl.h>

#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Where a version of a package can be loaded from.
struct YTCL_PKG_INFO {
    std::string version;
    std::string library;  // as thr_drl_load takes it
    std::string function_prefix;
};

// Makes the package available and returns Tcl's code, with the reason for a failure as the result. A null `interp` is
// the process interpreter, and a null or empty version means any; a newer current version with the same first number
// satisfies a request.
//
// `is_brenvox_package` takes the name as a short or long name of one of the framework's packages, and
// `prepare_brenvox_package`, which needs it, also tries the package's recorded library or init script.
// An empty name is an internal error, and so is a malformed version once it has to be compared.
YTCL_EXPORT int ytcl_package_require(Tcl_Interp* interp, const char* package, const char* version,
                                     bool is_brenvox_package, bool prepare_brenvox_package);

// The last record of that version or, without one, the first of the greatest version.
YTCL_EXPORT bool ytcl_find_package_library(const char* package, const char* version, YTCL_PKG_INFO* out);

// Whether libraries are being loaded by Tcl's "load", which starts their packages itself. Otherwise a library announces
// its package with Tcl_StaticPackage when it is loaded.
YTCL_EXPORT bool ytcl_is_dynamically_loading();
