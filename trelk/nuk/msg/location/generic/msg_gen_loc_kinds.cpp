#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_kinds.h"

#include <iterator>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_timing.h"

namespace {

constexpr const char* NO_TEXT = "???";

template <class KIND>
std::unique_ptr<MSG_GEN_LOC_OBJ> make() {
    return std::make_unique<KIND>();
}

// In the order of OBJ_TYPES.
constexpr MSG_GEN_LOC_KIND_INFO KINDS[] = {
    {make<MSG_GEN_LOC_NODE>, "NODE", 13, " }"},
    {make<MSG_GEN_LOC_NODE_LIST>, "NODE_LIST", 3, " }"},
    {make<MSG_GEN_LOC_FANOUT_NET>, "FANOUT_NET", 5, "}"},
    {make<MSG_GEN_LOC_CONNECTION>, "CONNECTION", 7, "}"},
    {make<MSG_GEN_LOC_PATH>, "PATH", 6, " }"},
    {make<MSG_GEN_LOC_DETAILED_TIMING_PATH>, "DETAILED_TIMING_PATH", 7, " }"},
    {make<MSG_GEN_LOC_CRITICAL_CHAIN>, "CRITICAL_CHAIN", 3, "}"},
    {make<MSG_GEN_LOC_INSTANCE>, NO_TEXT, 4, "}"},
    {make<MSG_GEN_LOC_PARTITION>, NO_TEXT, 3, " }"},
    {make<MSG_GEN_LOC_REGION>, "REGION", 4, "}"},
    {make<MSG_GEN_LOC_TEXT_LOCATION>, "TEXT", 8, " }"},
    {make<MSG_GEN_LOC_DIAGRAM_BLOCK>, "BLOCK_DIAGRAM", 7, " }"},
    {make<MSG_GEN_LOC_DEVICE_LOCATION>, "DEVICE_LOCATION", 3, " }"},
    {make<MSG_GEN_LOC_CHIP_AREA>, NO_TEXT, 6, " }"},
    {make<MSG_GEN_LOC_LIB_LOCATION>, "LIBRARY", 5, " }"},
    {make<MSG_GEN_LOC_CLOCK>, NO_TEXT, 8, " }"},
    {make<MSG_GEN_LOC_CLOCK_CONNECTION>, NO_TEXT, 4, " }"},
    {make<MSG_GEN_LOC_CHECKPOINT>, "CHECKPOINT", 2, " }"},
    {make<MSG_GEN_LOC_SWEEP_HINT>, "SWEEP_HINT", 2, " }"},
};
static_assert(std::size(KINDS) == MSG_GEN_LOC_OBJ::OBJ_SWEEP_HINT + 1);

constexpr const char* NODE_TYPE_TEXTS[] = {"INAME", "ATOM", "GID"};
constexpr const char* ATOM_TYPE_TEXTS[] = {"NORMAL",       "IO",  "REG", "ROUTE_REG",
                                           "BYPASSED_REG", "RAM", "DSP", "CARRYSKIP"};
constexpr const char* CONSTRAINT_TYPE_TEXTS[] = {"NONE", "SHORT PATH", "LONG PATH (CRITICAL)", "LONG PATH",
                                                 "RETIMING DEPENDENCY"};

const char* text_of(int value, std::span<const char* const> texts) {
    return value >= 0 && value < std::ssize(texts) ? texts[value] : NO_TEXT;
}

}  // namespace

const MSG_GEN_LOC_KIND_INFO* msg_find_gen_loc_kind(int type) {
    return type >= 0 && type < std::ssize(KINDS) ? &KINDS[type] : nullptr;
}

const char* MSG_GEN_LOC_OBJ::get_debug_string_for_obj_type(OBJ_TYPES type) {
    const MSG_GEN_LOC_KIND_INFO* kind = msg_find_gen_loc_kind(type);
    return kind != nullptr ? kind->debug_text : NO_TEXT;
}

const char* MSG_GEN_LOC_NODE::get_debug_string_for_node_type(NODE_TYPES type) {
    return text_of(type, NODE_TYPE_TEXTS);
}

const char* MSG_GEN_LOC_NODE::get_debug_string_for_atom_type(ATOM_TYPES type) {
    return text_of(type, ATOM_TYPE_TEXTS);
}

const char* MSG_GEN_LOC_PATH::get_debug_string_for_constraint_type(CONSTRAINT_TYPES type) {
    return text_of(type, CONSTRAINT_TYPE_TEXTS);
}
