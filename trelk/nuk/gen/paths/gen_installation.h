#pragma once

#include <list>
#include <string>

#include "trelk/nuk/gen/gen_export.h"

// Where the installation lies. Everything is derived from the place of the running module, so a tree can be moved and
// needs no environment variable. Directories are named whether or not they exist. Any thread may ask.
// With GEN_PATH_DEBUG set, the search for the module is traced on standard output.

// Symbolic links are resolved. A library is named without "lib" and ".so" and gives "" unless it is loaded.
GEN_EXPORT std::string gen_get_executable_fullpath();
GEN_EXPORT std::string gen_get_library_fullpath(const char* name);

// The module is the executable when that lies beside this library, and else this library. It is determined once.
GEN_EXPORT std::string gen_get_module_fullpath();
GEN_EXPORT std::string gen_get_module_path();  // its directory, ending in '/'
GEN_EXPORT std::string gen_get_module_filename();

// The file name of the running program, wherever it lies, such as "hello": the name that texts, file names and
// settings keys give the program. Unlike the module's name it never names this library. It is determined once.
GEN_EXPORT std::string gen_get_executable_filename();

// Determines the module now, for callers that look functions up by name.
extern "C" GEN_EXPORT void gen_dyn_get_fullpath();

// The root R/ of the installation: the parent of the module's directory.
GEN_EXPORT std::string gen_get_brenvox_path();

// Directories below the root. Mind which of them end in '/'.
GEN_EXPORT std::string gen_get_common_data_fullpath();                   // R/common
GEN_EXPORT std::string gen_get_common_misc_fullpath();                   // R/common/misc/
GEN_EXPORT std::string gen_get_tcl_internal_fullpath();                  // R/common/tcl/internal/
GEN_EXPORT std::string gen_get_tcl_apps_fullpath();                      // R/common/tcl/apps/
GEN_EXPORT std::string gen_get_tcl_flow_templates_fullpath();            // R/common/tcl/flow_templates/
GEN_EXPORT std::string gen_get_unshipped_data_fullpath();                // R/common/not_shipped/
GEN_EXPORT std::string gen_get_unshipped_tcl_fullpath();                 // R/common/not_shipped/tcl/
GEN_EXPORT std::string gen_get_unshipped_tcl_flow_templates_fullpath();  // R/common/not_shipped/tcl/flow_templates/
GEN_EXPORT std::string gen_get_board_designs_fullpath();                 // R/common/board_designs/
GEN_EXPORT std::string gen_get_dynamic_atom_data_fullpath();             // R/common/devxml/cag
GEN_EXPORT std::string gen_get_new_kalvoids_fullpath();                  // R/libraries/new_kalvoids/

// Directories beside the root, in its parent P/.
GEN_EXPORT std::string gen_get_device_db_fullpath();            // P/devices
GEN_EXPORT std::string gen_get_device_unshipped_db_fullpath();  // P/not_shipped/devices
GEN_EXPORT std::string gen_get_devdata_db_fullpath();           // P/devdata, or DEVDATA_ROOT whenever that is set
GEN_EXPORT std::string gen_get_fendrel_bin_path();              // P/fendrel/bin/
GEN_EXPORT std::string gen_get_pivarro_bin_path();              // P/pivarro/bin/

// Directories that a variable redirects, read at every call. It is passed over when it is empty, or names nothing
// while the default exists. A relative value is taken below the default.
GEN_EXPORT std::string gen_get_devkits_path();   // R/common/devkits/, BRENVOX_DEVKITS_ROOTDIR
GEN_EXPORT std::string gen_get_platform_path();  // R/common/devplatforms/, BRENVOX_PLATFORM_ROOTDIR
GEN_EXPORT std::string gen_get_ip_path();        // P/ip/, IP_ROOTDIR

// The names of the device database files ("*.pxb") in the module's directory.
GEN_EXPORT std::list<std::string> gen_get_all_device_files();
