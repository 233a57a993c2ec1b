// Generic locations: the schema, every kind of object that it can hold, and the visitor that tells them apart.
#pragma once

#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_places.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_timing.h"
#include "trelk/nuk/msg/msg_check.h"

// A tool that shows locations derives from this and passes itself to accept_visitor of each object of a schema.
class MSG_EXPORT MSG_GEN_LOC_OBJ_VISITOR {
public:
    virtual ~MSG_GEN_LOC_OBJ_VISITOR() = default;

    // Kinds without parts. Override every one that can occur: these versions are internal errors.
    virtual void visit_node(const MSG_GEN_LOC_NODE&) { report_unsupported_target(); }
    virtual void visit_clock(const MSG_GEN_LOC_CLOCK&) { report_unsupported_target(); }
    virtual void visit_instance(const MSG_GEN_LOC_INSTANCE&) { report_unsupported_target(); }
    virtual void visit_region(const MSG_GEN_LOC_REGION&) { report_unsupported_target(); }
    virtual void visit_device_location(const MSG_GEN_LOC_DEVICE_LOCATION&) { report_unsupported_target(); }
    virtual void visit_chip_area(const MSG_GEN_LOC_CHIP_AREA&) { report_unsupported_target(); }
    virtual void visit_text_location(const MSG_GEN_LOC_TEXT_LOCATION&) { report_unsupported_target(); }
    virtual void visit_diagram_block(const MSG_GEN_LOC_DIAGRAM_BLOCK&) { report_unsupported_target(); }
    virtual void visit_lib_location(const MSG_GEN_LOC_LIB_LOCATION&) { report_unsupported_target(); }
    virtual void visit_checkpoint(const MSG_GEN_LOC_CHECKPOINT&) { report_unsupported_target(); }
    virtual void visit_sweep_hint(const MSG_GEN_LOC_SWEEP_HINT&) { report_unsupported_target(); }

    // Kinds with parts. These versions visit the parts in order, depth first, all but the sub-connections.
    virtual void visit_fanout_net(const MSG_GEN_LOC_FANOUT_NET& net);
    virtual void visit_connection(const MSG_GEN_LOC_CONNECTION& connection);
    // Calls visit_connection, then visits the clocks.
    virtual void visit_clock_connection(const MSG_GEN_LOC_CLOCK_CONNECTION& connection);
    virtual void visit_path(const MSG_GEN_LOC_PATH& path);
    virtual void visit_detailed_timing_path(const MSG_GEN_LOC_DETAILED_TIMING_PATH& path);
    virtual void visit_node_list(const MSG_GEN_LOC_NODE_LIST& list);
    virtual void visit_partition(const MSG_GEN_LOC_PARTITION& partition);
    virtual void visit_critical_chain(const MSG_GEN_LOC_CRITICAL_CHAIN& chain);

private:
    [[noreturn]] static void report_unsupported_target() { MSG_FAIL_TAGGED("MSG", "Locate to unsupported target"); }
};
