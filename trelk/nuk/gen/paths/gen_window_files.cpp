#include "trelk/nuk/gen/paths/gen_window_files.h"

#include "trelk/nuk/fio/fio_file_types.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/paths/internal/gen_directory_text.h"
#include "trelk/nuk/mem/mem_string.h"

namespace {

// The extension is a text or a FIO_EXTENSION_TYPE.
template <class EXTENSION>
FIO_PATH module_file(const std::string& base, EXTENSION extension) {
    return FIO_PATH(gen_get_module_path()).base(base).extension(extension);
}

FIO_PATH advisor_file(const std::string& base, const std::string& extension) {
    return FIO_PATH(gen_get_common_data_fullpath() + "/advisors/").base(base).extension(extension);
}

}  // namespace

FIO_PATH gen_get_advanced_kessel_tool_filename() {
    return module_file("Advanced Kessel Tool", "akt");
}

FIO_PATH gen_get_zuroziv_filename() {
    return module_file("Zuroziv_Viewer", "amlv");
}

FIO_PATH gen_get_zuroziv_sim_viewer_fun_filename() {
    return module_file("Functional_Simulation_Netlist_Viewer", "amlv");
}

FIO_PATH gen_get_zuroziv_sim_viewer_lrk_filename() {
    return module_file("Virarev_Simulation_Netlist_Viewer", "amlv");
}

FIO_PATH gen_get_zuroziv_sim_viewer_tim_filename() {
    return module_file("Timing_Simulation_Netlist_Viewer", "amlv");
}

FIO_PATH gen_get_ase_filename() {
    return module_file("Dallish Editor", FIO_EXTENSION_DALLISH);
}

FIO_PATH gen_get_brannock_filename() {
    return module_file("brannock_floorplan", "bnk");
}

FIO_PATH gen_get_dovavo_placed_viewer_filename() {
    return module_file("Dovavo_Viewer_Placed", "amlv");
}

FIO_PATH gen_get_dovavo_mapped_viewer_filename() {
    return module_file("Dovavo_Viewer_Mapped", "amlv");
}

FIO_PATH gen_get_dovavo_viewer_filename() {
    return module_file("Dovavo_Viewer", "amlv");
}

FIO_PATH gen_get_corvath_filename() {
    return module_file("Corvath Checker", "cvc");
}

FIO_PATH gen_get_corvath_viewer_filename() {
    return module_file("Corvath_Checker_Viewer", "cvv");
}

FIO_PATH gen_get_drossel_filename() {
    return module_file("Drossel_Viewer", "dsv");
}

FIO_PATH gen_get_farlane_filename() {
    return module_file("Farlane Flow Window", "flf");
}

FIO_PATH gen_get_garrow_filename() {
    return module_file("Garrow Tool Window", "grw");
}

FIO_PATH gen_get_halvard_cof_filename() {
    return module_file("Convert Halvard Files", "hlvcof");
}

FIO_PATH gen_get_hobbet_filename() {
    return module_file("Hobbet Tool Window", "hbt");
}

FIO_PATH gen_get_kessel_flow_filename() {
    return module_file("Kessel Flow Window", "kfw");
}

FIO_PATH gen_get_merrin_filename() {
    return module_file("merrin_editor", "mrn");
}

FIO_PATH gen_get_morvane_filename() {
    return module_file("Morvane Property Editor", FIO_EXTENSION_MORVANE);
}

FIO_PATH gen_get_nimsey_filename() {
    return module_file("Brenvox Nimsey Tool Window", "nms");
}

FIO_PATH gen_get_orbish_filename() {
    return module_file("Orbish Flow Window", "orbw");
}

FIO_PATH gen_get_ostrigal_filename() {
    return module_file("Ostrigal", "ostg");
}

FIO_PATH gen_get_pellow_editor_filename() {
    return module_file("Pellow Editor", "plw");
}

FIO_PATH gen_get_plenny_filename() {
    return module_file("plenny_planner", "pln");
}

FIO_PATH gen_get_wendry_filename() {
    return module_file("Wendry Waveform Viewer", "wdv");
}

FIO_PATH gen_get_rpw_filename(int report_window) {
    std::string base;
    MEM_DETAIL::stl_raw_sprintf(&base, "Report_Window_%02d", report_window);
    return module_file(base, FIO_EXTENSION_ZREPORT);
}

FIO_PATH gen_get_selwyn_filename(const std::string& /*unused_name*/, bool /*unused_flag*/) {
    return module_file("SelwynFloorplan", "slw");
}

FIO_PATH gen_get_dovavo_snapshot_viewer_filename(const char* name) {
    return module_file(gen_as_one_file_name(name), FIO_EXTENSION_DOVAVO);
}

FIO_PATH gen_get_kessel_snapshot_filename(const char* name) {
    return module_file(gen_as_one_file_name(name), FIO_EXTENSION_KESSEL);
}

FIO_PATH gen_get_snapshot_viewer_filename(const char* name) {
    return module_file(gen_as_one_file_name(name), FIO_EXTENSION_ZSNAP);
}

FIO_PATH gen_get_advisor_incremental_filename() {
    return advisor_file("oa_incremental_table", "xml");
}

FIO_PATH gen_get_advisor_pennark2_filename() {
    return advisor_file("oa_pennark2_table", "xml");
}

FIO_PATH gen_get_advisor_power_filename() {
    return advisor_file("oa_power_table", "xml");
}

FIO_PATH gen_get_advisor_productivity_filename() {
    return advisor_file("oa_productivity_table", "xml");
}

FIO_PATH gen_get_advisor_resource_filename() {
    return advisor_file("oa_resource_table", "xml");
}

FIO_PATH gen_get_advisor_ssn_filename() {
    return advisor_file("oa_ssn_table", "xml");
}

FIO_PATH gen_get_advisor_timing_filename() {
    return advisor_file("oa_timing_table", "xml");
}

FIO_PATH gen_get_advisor_filename(const char* name) {
    return advisor_file(name, "avw");
}
