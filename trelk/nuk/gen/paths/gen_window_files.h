#pragma once

#include <string>

#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/gen_export.h"

// The files in which tool windows keep their settings, and the advisors' tables. Only the names are computed; any
// thread may ask. A `name` must not be null.

// Settings files, in the module's directory.
GEN_EXPORT FIO_PATH gen_get_advanced_kessel_tool_filename();
GEN_EXPORT FIO_PATH gen_get_zuroziv_filename();
GEN_EXPORT FIO_PATH gen_get_zuroziv_sim_viewer_fun_filename();
GEN_EXPORT FIO_PATH gen_get_zuroziv_sim_viewer_lrk_filename();
GEN_EXPORT FIO_PATH gen_get_zuroziv_sim_viewer_tim_filename();
GEN_EXPORT FIO_PATH gen_get_ase_filename();
GEN_EXPORT FIO_PATH gen_get_brannock_filename();
GEN_EXPORT FIO_PATH gen_get_dovavo_placed_viewer_filename();
GEN_EXPORT FIO_PATH gen_get_dovavo_mapped_viewer_filename();
GEN_EXPORT FIO_PATH gen_get_dovavo_viewer_filename();
GEN_EXPORT FIO_PATH gen_get_corvath_filename();
GEN_EXPORT FIO_PATH gen_get_corvath_viewer_filename();
GEN_EXPORT FIO_PATH gen_get_drossel_filename();
GEN_EXPORT FIO_PATH gen_get_farlane_filename();
GEN_EXPORT FIO_PATH gen_get_garrow_filename();
GEN_EXPORT FIO_PATH gen_get_halvard_cof_filename();
GEN_EXPORT FIO_PATH gen_get_hobbet_filename();
GEN_EXPORT FIO_PATH gen_get_kessel_flow_filename();
GEN_EXPORT FIO_PATH gen_get_merrin_filename();
GEN_EXPORT FIO_PATH gen_get_morvane_filename();
GEN_EXPORT FIO_PATH gen_get_nimsey_filename();
GEN_EXPORT FIO_PATH gen_get_orbish_filename();
GEN_EXPORT FIO_PATH gen_get_ostrigal_filename();
GEN_EXPORT FIO_PATH gen_get_pellow_editor_filename();
GEN_EXPORT FIO_PATH gen_get_plenny_filename();
GEN_EXPORT FIO_PATH gen_get_wendry_filename();
GEN_EXPORT FIO_PATH gen_get_rpw_filename(int report_window);
GEN_EXPORT FIO_PATH gen_get_selwyn_filename(const std::string& unused_name, bool unused_flag);

// Saved snapshot views, in the same directory.
GEN_EXPORT FIO_PATH gen_get_dovavo_snapshot_viewer_filename(const char* name);
GEN_EXPORT FIO_PATH gen_get_kessel_snapshot_filename(const char* name);
GEN_EXPORT FIO_PATH gen_get_snapshot_viewer_filename(const char* name);

// Advisor tables, in common/advisors/.
GEN_EXPORT FIO_PATH gen_get_advisor_filename(const char* name);
GEN_EXPORT FIO_PATH gen_get_advisor_incremental_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_pennark2_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_power_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_productivity_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_resource_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_ssn_filename();
GEN_EXPORT FIO_PATH gen_get_advisor_timing_filename();
