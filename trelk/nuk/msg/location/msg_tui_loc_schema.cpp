#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"

#include <algorithm>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

namespace {

using NODES = std::vector<MSG_NODE_INFO>;
using DELAY = std::string MSG_NODE_INFO::*;

std::string without_blanks(std::string delay) {
    std::erase(delay, ' ');
    return delay;
}

bool same_delay(const std::string& a, const std::string& b) {
    return without_blanks(a) == without_blanks(b);
}

bool same_node(const MSG_NODE_INFO& a, const MSG_NODE_INFO& b) {
    return a.node_name == b.node_name && same_delay(a.ic_delay, b.ic_delay) && same_delay(a.cell_delay, b.cell_delay);
}

std::string without_first_blank(std::string delay) {
    if (const size_t blank = delay.find(' '); blank != std::string::npos) {
        delay.erase(blank, 1);
    }
    return delay;
}

std::string write_nodes(const NODES& nodes) {
    std::string list = "{ ";
    for (const MSG_NODE_INFO& node : nodes) {
        list += msg_name_word(node.node_name) + " {";
        for (const std::string& destination : node.destination_name_list) {
            list += msg_name_word(destination) + ' ';
        }
        list += "} ";
    }
    return list + '}';
}

// Delays belong to nodes by position, so only the empty ones at the end can go without a word.
std::string write_delays(const NODES& nodes, DELAY delay) {
    size_t word_count = nodes.size();
    while (word_count > 0 && without_first_blank(nodes[word_count - 1].*delay).empty()) {
        --word_count;
    }
    std::string list = "{ ";
    std::for_each_n(nodes.begin(), word_count,
                    [&](const MSG_NODE_INFO& node) { list += msg_name_word(without_first_blank(node.*delay)) + ' '; });
    return list.append(nodes.size() - word_count, ' ') + '}';
}

bool read_nodes(std::string_view list, NODES& nodes) {
    if (!msg_brace_depth(list)) {
        return false;
    }
    MSG_WORD_READER reader(list, MSG_WORD_READER::BRACES_GROUP);
    while (std::optional<std::string> name = reader.next()) {
        MSG_NODE_INFO& node = nodes.emplace_back();
        node.node_name = std::move(*name);
        const std::optional<std::string> destinations = reader.next();
        if (destinations && !msg_read_names(MSG_WORD_READER(*destinations, MSG_WORD_READER::BRACES_GROUP),
                                            node.destination_name_list)) {
            return false;
        }
    }
    return !reader.failed();
}

// Delays beyond the last node are ignored.
bool read_delays(std::string_view list, DELAY delay, NODES& nodes) {
    MSG_WORD_READER reader(list);
    for (MSG_NODE_INFO& node : nodes) {
        node.*delay = reader.next().value_or(std::string());
    }
    return !reader.failed();
}

}  // namespace

bool MSG_TUI_LOCATION_SCHEMA::operator==(const MSG_TUI_LOCATION_SCHEMA& other) const {
    return has_same_view(other) && std::ranges::equal(m_node_list, other.m_node_list, same_node);
}

MSG_LOCATION_SCHEMA* MSG_TUI_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_TUI_LOCATION_SCHEMA(*this);
}

std::string MSG_TUI_LOCATION_SCHEMA::get_source_position() const {
    return m_view_type_enum != 0 ? "Morvane (After Placement)" : "Morvane (After Mapping)";
}

void MSG_TUI_LOCATION_SCHEMA::push_back_node_name(const std::string& name) {
    m_node_list.push_back({name, {}, {}, {}});
}

void MSG_TUI_LOCATION_SCHEMA::push_back_dest_node_name(const std::string& name,
                                                       const std::vector<std::string>* destinations) {
    MSG_CHECK(destinations != nullptr);
    m_node_list.push_back({name, {}, {}, *destinations});
}

void MSG_TUI_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = make_form(write_nodes(m_node_list) + ' ' + write_delays(m_node_list, &MSG_NODE_INFO::ic_delay) + ' ' +
                    write_delays(m_node_list, &MSG_NODE_INFO::cell_delay));
}

int MSG_TUI_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, DELAY_NOTATION, NODE_LIST, IC_DELAYS, CELL_DELAYS, VIEW_MODE, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return TCL_ERROR;
    }
    auto schema = std::make_unique<MSG_TUI_LOCATION_SCHEMA>(argv[SOURCE]);
    schema->set_delay_notation(argv[DELAY_NOTATION]);
    schema->set_view_mode(argv[VIEW_MODE]);
    if (!read_nodes(argv[NODE_LIST], schema->m_node_list)) {
        return msg_fail_name_list(interp, "node names", argv[NODE_LIST], MSG_FAILED_LIST_TEXT::ESCAPED_BUT_BRACES);
    }
    if (!read_delays(argv[IC_DELAYS], &MSG_NODE_INFO::ic_delay, schema->m_node_list)) {
        return msg_fail_name_list(interp, "IC Delay", argv[IC_DELAYS]);
    }
    if (!read_delays(argv[CELL_DELAYS], &MSG_NODE_INFO::cell_delay, schema->m_node_list)) {
        return msg_fail_name_list(interp, "IC Delay", argv[CELL_DELAYS]);
    }
    return msg_return_object(interp, std::move(schema));
}
