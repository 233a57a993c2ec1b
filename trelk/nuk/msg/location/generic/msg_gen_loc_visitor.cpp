#include <algorithm>

#include "trelk/h/msg_gen_location_schema_sys.h"
#include "trelk/nuk/msg/internal/msg_check.h"

#define MSG_VISITED_BY(CLASS, operation)                           \
    void CLASS::accept_visitor(MSG_GEN_LOC_OBJ_VISITOR& visitor) { \
        visitor.operation(*this);                                  \
    }

MSG_VISITED_BY(MSG_GEN_LOC_NODE, visit_node)
MSG_VISITED_BY(MSG_GEN_LOC_NODE_LIST, visit_node_list)
MSG_VISITED_BY(MSG_GEN_LOC_FANOUT_NET, visit_fanout_net)
MSG_VISITED_BY(MSG_GEN_LOC_CONNECTION, visit_connection)
MSG_VISITED_BY(MSG_GEN_LOC_PATH, visit_path)
MSG_VISITED_BY(MSG_GEN_LOC_DETAILED_TIMING_PATH, visit_detailed_timing_path)
MSG_VISITED_BY(MSG_GEN_LOC_CRITICAL_CHAIN, visit_critical_chain)
MSG_VISITED_BY(MSG_GEN_LOC_INSTANCE, visit_instance)
MSG_VISITED_BY(MSG_GEN_LOC_PARTITION, visit_partition)
MSG_VISITED_BY(MSG_GEN_LOC_REGION, visit_region)
MSG_VISITED_BY(MSG_GEN_LOC_TEXT_LOCATION, visit_text_location)
MSG_VISITED_BY(MSG_GEN_LOC_DIAGRAM_BLOCK, visit_diagram_block)
MSG_VISITED_BY(MSG_GEN_LOC_DEVICE_LOCATION, visit_device_location)
MSG_VISITED_BY(MSG_GEN_LOC_CHIP_AREA, visit_chip_area)
MSG_VISITED_BY(MSG_GEN_LOC_LIB_LOCATION, visit_lib_location)
MSG_VISITED_BY(MSG_GEN_LOC_CLOCK, visit_clock)
MSG_VISITED_BY(MSG_GEN_LOC_CLOCK_CONNECTION, visit_clock_connection)
MSG_VISITED_BY(MSG_GEN_LOC_CHECKPOINT, visit_checkpoint)
MSG_VISITED_BY(MSG_GEN_LOC_SWEEP_HINT, visit_sweep_hint)

namespace {

void visit_part(MSG_GEN_LOC_OBJ_VISITOR& visitor, MSG_GEN_LOC_OBJ* part) {
    if (part != nullptr) {
        part->accept_visitor(visitor);
    }
}

template <class ITERATOR>
void visit_parts(MSG_GEN_LOC_OBJ_VISITOR& visitor, ITERATOR begin, ITERATOR end) {
    std::for_each(begin, end, [&visitor](MSG_GEN_LOC_OBJ* part) { visit_part(visitor, part); });
}

}  // namespace

void MSG_GEN_LOC_OBJ_VISITOR::visit_fanout_net(const MSG_GEN_LOC_FANOUT_NET& net) {
    visit_part(*this, net.get_src_node());
    visit_part(*this, net.get_oterm_node());
    visit_parts(*this, net.get_destination_nodes_begin(), net.get_destination_nodes_end());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_connection(const MSG_GEN_LOC_CONNECTION& connection) {
    visit_part(*this, connection.get_src_node());
    visit_part(*this, connection.get_dst_node());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_clock_connection(const MSG_GEN_LOC_CLOCK_CONNECTION& connection) {
    visit_connection(connection);
    visit_parts(*this, connection.get_clocks().begin(), connection.get_clocks().end());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_path(const MSG_GEN_LOC_PATH& path) {
    visit_parts(*this, path.get_connections_begin(), path.get_connections_end());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_detailed_timing_path(const MSG_GEN_LOC_DETAILED_TIMING_PATH& path) {
    visit_part(*this, path.get_arrival_clock_path());
    visit_part(*this, path.get_arrival_data_path());
    visit_part(*this, path.get_required_clock_path());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_node_list(const MSG_GEN_LOC_NODE_LIST& list) {
    visit_parts(*this, list.get_nodes_begin(), list.get_nodes_end());
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_partition(const MSG_GEN_LOC_PARTITION& partition) {
    for (MSG_GEN_LOC_OBJ* entity : partition.get_root_entities()) {
        MSG_CHECK(entity);
        entity->accept_visitor(*this);
    }
}

void MSG_GEN_LOC_OBJ_VISITOR::visit_critical_chain(const MSG_GEN_LOC_CRITICAL_CHAIN& chain) {
    visit_parts(*this, chain.get_critical_chain_sections_begin(), chain.get_critical_chain_sections_end());
}
