// What the message targets share: a message tree with locations of several kinds, from which they write their seeds,
// and the Tcl forms of what they read.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"
#include "trelk/nuk/msg/message/msg_post.h"

inline std::unique_ptr<MSG_POST> msg_fuzz_sample_tree() {
    auto top = std::make_unique<MSG_POST>();
    top->set_type(MSG_TYPE_ERROR);
    top->set_id(130001);
    top->fill_args("Cannot copy \"%1!s!\"/ECOPY_FAILED", "a {b} [c] $d.v");
    top->set_source("tool");
    top->set_hierarchy_path("top|u1");
    top->set_timestamp(1'700'000'000'123);
    top->add_location(new MSG_LOCATION("top.v", new MSG_TEXT_LOCATION_SCHEMA("top.v", 12, 3), "top|adder"));
    top->add_location(new MSG_LOCATION("w.wfm", new MSG_WED_LOCATION_SCHEMA("w.wfm", "clk", 10, 20, "c.wfm"), "clk"));

    auto* attempts = new MSG_POST();
    attempts->set_type(MSG_TYPE_WARNING);
    attempts->set_id(130002);
    attempts->fill_args("Gave up after %1!d! attempts\t/WGAVE_UP", 3);
    auto* node = new MSG_GEN_LOC_NODE;
    node->set_instance_name("top|adder");
    msg_add_gen_loc_obj_to_msg(attempts, node);
    top->add_msg(attempts);

    auto* note = new MSG_POST();
    note->set_type(MSG_TYPE_INFO);
    note->set_msg_text("A note \"quoted\" with a \\ backslash");
    note->set_suppress(true);
    attempts->add_msg(note);
    return top;
}

// The Tcl form of a message tree, a location schema or a generic location object.
template <class OBJECT>
std::string msg_fuzz_tcl_form(OBJECT& object) {
    std::string form;
    object.to_tcl_string(form);
    return form;
}

// What stands between the outer braces of a form: the fields that the readers of trees and schemas take.
inline std::string msg_fuzz_fields(const std::string& form) {
    return form.size() < 2 ? form : form.substr(1, form.size() - 2);
}

// Whether the schema's Tcl form reads back as the same form. A delay of a node of the mapped netlist is written
// without its first blank, so one with two or more changes each time it is written, by the form's own rule.
inline bool msg_fuzz_schema_is_settled(const MSG_LOCATION_SCHEMA& schema) {
    const auto unsettled = [](const std::string& delay) { return std::ranges::count(delay, ' ') > 1; };
    if (schema.get_location_type() != MSG_LOCATION_TUI) {
        return true;
    }
    return std::ranges::none_of(schema.cast_to_tui()->get_node_list(), [&](const MSG_NODE_INFO& node) {
        return unsettled(node.ic_delay) || unsettled(node.cell_delay);
    });
}

// The same for a whole tree.
inline bool msg_fuzz_form_is_settled(const MSG_POST& message) {
    for (auto location = message.begin_location(); location != message.end_location(); ++location) {
        if ((*location)->get_location() != nullptr && !msg_fuzz_schema_is_settled(*(*location)->get_location())) {
            return false;
        }
    }
    return std::ranges::all_of(message.sub_messages(),
                               [](const MSG_POST* sub_msg) { return msg_fuzz_form_is_settled(*sub_msg); });
}
