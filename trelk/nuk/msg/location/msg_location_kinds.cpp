// The operations of MSG_LOCATION_SCHEMA that must know every kind.
#include <tcl.h>

#include <iterator>
#include <string_view>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"
#include "trelk/nuk/msg/location/msg_location_schema.h"
#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"

const char* msg_location_type_strings[] = {
    "Bad",     "Text",   "Waveform", "Report",  "Schematic", "Assignment",
    "Morvane", "Sarvik", "Pellick",  "Advisor", "Generic",   nullptr,
};

namespace {

using SCHEMA = MSG_LOCATION_SCHEMA;

template <auto CAST>
bool equal_as(const SCHEMA& a, const SCHEMA& b) {
    return *(a.*CAST)() == *(b.*CAST)();
}

bool always_equal(const SCHEMA& /*a*/, const SCHEMA& /*b*/) {
    return true;
}

struct KIND {
    int (*read)(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);
    bool (*equal)(const SCHEMA& a, const SCHEMA& b);
};

template <class CLASS, const CLASS* (SCHEMA::*CAST)() const>
constexpr KIND KIND_OF = {CLASS::from_tcl_string, equal_as<CAST>};

// Indexed by MSG_LOCATION_TYPE.
constexpr KIND KINDS[] = {
    {nullptr, always_equal},
    KIND_OF<MSG_TEXT_LOCATION_SCHEMA, &SCHEMA::cast_to_text>,
    KIND_OF<MSG_WED_LOCATION_SCHEMA, &SCHEMA::cast_to_wed>,
    KIND_OF<MSG_RPW_LOCATION_SCHEMA, &SCHEMA::cast_to_rpw>,
    KIND_OF<MSG_GED_LOCATION_SCHEMA, &SCHEMA::cast_to_ged>,
    KIND_OF<MSG_ASE_LOCATION_SCHEMA, &SCHEMA::cast_to_ase>,
    KIND_OF<MSG_TUI_LOCATION_SCHEMA, &SCHEMA::cast_to_tui>,
    KIND_OF<MSG_RUI_LOCATION_SCHEMA, &SCHEMA::cast_to_rui>,
    KIND_OF<MSG_PPL_LOCATION_SCHEMA, &SCHEMA::cast_to_ppl>,
    KIND_OF<MSG_OAW_LOCATION_SCHEMA, &SCHEMA::cast_to_oaw>,
    {MSG_GEN_LOCATION_SCHEMA::from_tcl_string, always_equal},
};
static_assert(std::size(KINDS) == MSG_LOCATION_TYPE_COUNT);

}  // namespace

bool MSG_LOCATION_SCHEMA::match_loc(const MSG_LOCATION_SCHEMA& other) const {
    const MSG_LOCATION_TYPE type = get_location_type();
    return (m_source == nullptr) == (other.m_source == nullptr) && type == other.get_location_type() &&
           type >= MSG_LOCATION_BAD && type < MSG_LOCATION_TYPE_COUNT && KINDS[type].equal(*this, other);
}

int MSG_LOCATION_SCHEMA::from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { KIND_WORD = 1, SOURCE, LEAST_WORD_COUNT };
    Tcl_ResetResult(interp);
    if (argc < LEAST_WORD_COUNT) {
        return TCL_ERROR;
    }
    const std::string_view kind_word = argv[KIND_WORD];
    for (int type = MSG_LOCATION_TEXT; type < MSG_LOCATION_TYPE_COUNT; ++type) {
        if (kind_word == msg_location_type_strings[type]) {
            return KINDS[type].read(client_data, interp, argc, argv);
        }
    }
    Tcl_AppendResult(interp, "illegal location type ", argv[KIND_WORD], nullptr);
    return TCL_ERROR;
}
