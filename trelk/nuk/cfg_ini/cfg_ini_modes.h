#pragma once

// Process-wide modes. Each reads its INI switch at the first call and keeps that answer for good. Thread-safe.

#include "trelk/nuk/cfg_ini/cfg_ini_export.h"

CFG_INI_EXPORT bool cfg_is_benchmarking_mode();  // "enable_benchmarking_mode"
CFG_INI_EXPORT bool cfg_is_jtag_server_mode();   // "jtag_server_mode"
CFG_INI_EXPORT bool cfg_jtag_auto_config();      // "jtag_auto_config"

// Whether the suite's executables may use their fast paths: true unless the named switch is on.
CFG_INI_EXPORT bool cfg_is_zexe_mode();      // "disable_zexe_mode"
CFG_INI_EXPORT bool cfg_is_zexe_cmd_mode();  // "disable_zexe_cmd_mode"
CFG_INI_EXPORT bool cfg_is_zexe_rpt_mode();  // "disable_zexe_rpt_mode"

// Makes all three executable modes answer false for the rest of the process.
CFG_INI_EXPORT void cfg_force_zexe_mode_off();

// Lets a caller record that it has applied its INI settings; the library attaches no meaning to it.
CFG_INI_EXPORT void cfg_zexe_ini_applied();
CFG_INI_EXPORT bool cfg_is_zexe_ini_applied();
