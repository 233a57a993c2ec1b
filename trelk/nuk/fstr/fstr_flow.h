#pragma once

// The fixed names of the suite's compilation flows; the rows are in data/flows.csv.
// Everything behaves as its counterpart in fstr_executable.h.

#include <list>

#include "trelk/nuk/fstr/fstr_export.h"
#include "trelk/nuk/fstr/fstr_flow_auto.h"

FSTR_EXPORT const char* fstr_get_app_name(FSTR_FLOW_ENUM flow);
FSTR_EXPORT const char* fstr_get_dbg_name(FSTR_FLOW_ENUM flow);
FSTR_EXPORT const char* fstr_get_rpt_name(FSTR_FLOW_ENUM flow);
FSTR_EXPORT const char* fstr_get_short_app_name(FSTR_FLOW_ENUM flow);

FSTR_EXPORT bool fstr_test_trait_of(FSTR_FLOW_ENUM flow, FSTR_FLOW_TRAIT_ENUM trait);

// A few flows also have an alias, which wins over every other name.
FSTR_EXPORT FSTR_FLOW_ENUM fstr_get_flow_enum_by_string(const char* text);
FSTR_EXPORT bool fstr_exists_flow_enum_by_string(const char* text);

FSTR_EXPORT std::list<FSTR_FLOW_ENUM>::const_iterator fstr_begin_const_iter_for_fstr_flow_enum();
FSTR_EXPORT std::list<FSTR_FLOW_ENUM>::const_iterator fstr_end_const_iter_for_fstr_flow_enum();
