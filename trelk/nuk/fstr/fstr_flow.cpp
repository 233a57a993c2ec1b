#include "trelk/nuk/fstr/fstr_flow.h"

#include "trelk/nuk/fstr/internal/fstr_table.h"

namespace {

const FSTR_INDEX<FSTR_FLOW_ENUM>& flows() {
    static const FSTR_INDEX<FSTR_FLOW_ENUM> index(FSTR_FLOW_MAX);
    return index;
}

}  // namespace

const char* fstr_get_app_name(FSTR_FLOW_ENUM flow) {
    return fstr_row(flow).app_name;
}

const char* fstr_get_dbg_name(FSTR_FLOW_ENUM flow) {
    return fstr_row(flow).dbg_name;
}

const char* fstr_get_rpt_name(FSTR_FLOW_ENUM flow) {
    return fstr_row(flow).rpt_name;
}

const char* fstr_get_short_app_name(FSTR_FLOW_ENUM flow) {
    return fstr_row(flow).short_app_name;
}

bool fstr_test_trait_of(FSTR_FLOW_ENUM flow, FSTR_FLOW_TRAIT_ENUM trait) {
    return fstr_row_has_trait(flow, trait);
}

FSTR_FLOW_ENUM fstr_get_flow_enum_by_string(const char* text) {
    return flows().find(text);
}

bool fstr_exists_flow_enum_by_string(const char* text) {
    return flows().find(text) != FSTR_FLOW_NONE;
}

std::list<FSTR_FLOW_ENUM>::const_iterator fstr_begin_const_iter_for_fstr_flow_enum() {
    return flows().values().begin();
}

std::list<FSTR_FLOW_ENUM>::const_iterator fstr_end_const_iter_for_fstr_flow_enum() {
    return flows().values().end();
}
