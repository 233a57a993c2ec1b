// The process-wide choice between tov mode and classic mode, and the places from which a wish for either may come.
//
// These functions only record and report: weighing the wishes against each other is the program's business.
// Every switch starts off. There is no lock, so set them before other threads ask.
#pragma once

#include "tov/dcl/dcl_export.h"

namespace DCL_ENV {

DCL_EXPORT void enable_tov_mode();
DCL_EXPORT void disable_tov_mode();
DCL_EXPORT bool is_tov_mode();

// It is an internal error to enable the analyzer outside tov mode. Once on, it stays on.
DCL_EXPORT void enable_gdr_rtl_analyzer_mode();
DCL_EXPORT bool is_gdr_rtl_analyzer_mode();

// The program's own wish. Both queries are false until it is stated.
DCL_EXPORT void set_local_option_tov_mode(bool tov_mode);
DCL_EXPORT bool is_tov_mode_from_local_option();
DCL_EXPORT bool is_classic_mode_from_local_option();

// The user preference TOV_COMPILATION_MODE_23_4. Both queries are false while the user has not set it.
DCL_EXPORT bool is_tov_mode_from_user_option();
DCL_EXPORT bool is_classic_mode_from_user_option();

// Whether the environment variable TOV_MODE_FOR_REGTEST is "on", or "off", in any letter case.
// Each query keeps its first answer.
DCL_EXPORT bool is_tov_mode_for_developer_testing();
DCL_EXPORT bool is_classic_mode_for_developer_testing();

// False outside tov mode; otherwise the INI switch "tov_zmu_facade_dev", which is read only once.
DCL_EXPORT bool use_tov_zmu_facade();

}  // namespace DCL_ENV
