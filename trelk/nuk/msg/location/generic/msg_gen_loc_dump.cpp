#include <string>

#include "trelk/h/gen_format_guard.h"
#include "trelk/h/msg_gen_location_schema_sys.h"
#include "trelk/nuk/msg/internal/msg_debug.h"

namespace {

constexpr int BLANKS_PER_LEVEL = 2;

template <class... VALUES>
void write_line(const char* format, const VALUES&... values) {
    msg_debug("%s", gen_format_guard(format, values...).c_str());
}

const void* address_of(const void* object) {
    return object;
}

// The lines of one object. The first placeholder of each format takes the indentation.
class LISTING {
public:
    explicit LISTING(int indent) : m_indent(indent), m_prefix(std::max(indent, 0) * BLANKS_PER_LEVEL, ' ') {}

    template <class... VALUES>
    void line(const char* format, const VALUES&... values) const {
        write_line(format, m_prefix, values...);
    }

    void header(const MSG_GEN_LOC_OBJ& object, MSG_GEN_LOC_OBJ::OBJ_TYPES type) const {
        line("%s*** MSG_GEN_LOC_%s at %p", MSG_GEN_LOC_OBJ::get_debug_string_for_obj_type(type), address_of(&object));
    }

    // The address of the part, then the part.
    template <class T>
    void part(const char* format, const MSG_GEN_LOC_PART<T>& part) const {
        line(format, address_of(part.get()));
        dump_below(part.get());
    }

    // The number of the parts, then each of them.
    template <class T>
    void parts(const char* format, const MSG_GEN_LOC_PARTS<T>& parts) const {
        line(format, parts.get().size());
        dump_all_below(parts);
    }

    template <class T>
    void dump_all_below(const MSG_GEN_LOC_PARTS<T>& parts) const {
        for (const T* object : parts.get()) {
            dump_below(object);
        }
    }

private:
    void dump_below(const MSG_GEN_LOC_OBJ* object) const {
        if (object != nullptr) {
            object->dump(m_indent + 1);
        }
    }

    int m_indent;
    std::string m_prefix;
};

// Writes the header and the base class's lines. The type is that of KIND, also within an object of a derived kind.
template <class BASE = MSG_GEN_LOC_OBJ, class KIND>
LISTING begin_listing(const KIND& object, int indent) {
    const LISTING listing(indent);
    listing.header(object, object.KIND::get_type());
    listing.line("%sBase Class:");
    object.BASE::dump(indent);
    return listing;
}

}  // namespace

void MSG_GEN_LOCATION_SCHEMA::dump() const {
    write_line("*****Beginning dump of MSG_GEN_LOCATION_SCHEMA at %p", address_of(this));
    write_line("Source: %s", get_source().get_string());
    if (get_objects_size() > 0) {
        write_line("%zu MSG_GEN_LOC_OBJs in m_objects:", get_objects_size());
        LISTING(0).dump_all_below(m_objects);
    }
    write_line("*****Finished  dump of MSG_GEN_LOCATION_SCHEMA at %p", address_of(this));
}

void MSG_GEN_LOC_OBJ::dump(int indent) const {
    const LISTING listing(indent);
    listing.line("%s*** %s (no type) at %p", "MSG_GEN_LOC_OBJ", address_of(this));
    listing.line("%sm_color_ref = 0x%X", m_color_ref);
    listing.line("%sm_label     = %s", m_label);
}

void MSG_GEN_LOC_NODE::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_node_type        = %s", get_debug_string_for_node_type(m_node_type));
    listing.line("%sm_node_id          = %u", m_node_id);
    listing.line("%sm_input_port_type  = %d", port_number(m_input_port_type));
    listing.line("%sm_output_port_type = %d", port_number(m_output_port_type));
    listing.line("%sm_literal_index    = %d", m_literal_index);
    listing.line("%sm_joint_point      = %u", m_joint_point);
    listing.line("%sm_instance_name             = %s", m_instance_name);
    listing.line("%sm_atom_type        = %s", get_debug_string_for_atom_type(m_atom_type));
    listing.line("%sm_tooltip_str               = %s", m_tooltip_str);
    listing.line("%sm_label_str                 = %s", m_label_str);
    listing.line("%sm_customized_node_color         = %x", m_customized_node_color);
}

void MSG_GEN_LOC_NODE_LIST::dump(int indent) const {
    begin_listing(*this, indent).parts("%sm_node_list (size) = %zu", m_node_list);
}

void MSG_GEN_LOC_FANOUT_NET::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.part("%sm_src_node     = %p", m_src_node);
    listing.part("%sm_oterm_node     = %p", m_oterm_node);
    listing.parts("%sm_destination_nodes (size) = %zu", m_destination_nodes);
}

void MSG_GEN_LOC_INSTANCE::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_entity_id             = %d", static_cast<int32_t>(m_entity_id));
    listing.line("%sm_instance_name             = %s", m_instance_name);
}

void MSG_GEN_LOC_PARTITION::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sRoot Entities:");
    listing.dump_all_below(m_root_entities);
}

void MSG_GEN_LOC_CLOCK::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_id               = %d", m_id);
    listing.line("%sm_name             = %s", m_name);
    listing.line("%sm_period           = %d", m_period);
    listing.line("%sm_sdc_location     = %s", m_sdc_location);
    listing.line("%sm_parent_id        = %d", m_parent_id);
    listing.line("%sm_is_virtual       = %d", static_cast<int>(m_is_virtual));
}

void MSG_GEN_LOC_CONNECTION::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_delay        = %d", m_delay);
    listing.part("%sm_src_node     = %p", m_src_node);
    listing.part("%sm_dst_node     = %p", m_dst_node);
    listing.line("%sm_customized_connection_color = %x", m_customized_connection_color);
    listing.parts("%sm_sub_connections (size) = %zu", m_sub_connections);
}

void MSG_GEN_LOC_CLOCK_CONNECTION::dump(int indent) const {
    const LISTING listing = begin_listing<MSG_GEN_LOC_CONNECTION>(*this, indent);
    listing.line("%sm_clock_connection_type = %s", m_clock_connection_type);
    listing.parts("%sm_clocks (size) = %zu", m_clocks);
}

void MSG_GEN_LOC_PATH::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_constraint_type    = %s", get_debug_string_for_constraint_type(m_constraint_type));
    listing.line("%sm_slack              = %d", m_slack);
    listing.line("%sm_delay              = %d", m_delay);
    listing.parts("%sm_connections (size) = %zu", m_connections);
}

void MSG_GEN_LOC_DETAILED_TIMING_PATH::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_slack               = %d", m_slack);
    listing.line("%sm_delay               = %d", m_delay);
    listing.part("%sm_arrival_clock_path  = %p", m_arrival_clock_path);
    listing.part("%sm_arrival_data_path   = %p", m_arrival_data_path);
    listing.part("%sm_required_clock_path = %p", m_required_clock_path);
}

void MSG_GEN_LOC_CRITICAL_CHAIN::dump(int indent) const {
    const LISTING listing(indent);
    listing.header(*this, get_type());
    listing.parts("%sm_critical_chain_sections (size) = %zu", m_critical_chain_sections);
}

void MSG_GEN_LOC_REGION::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_region_id              = %d", m_region_id);
    listing.line("%sm_region_name            = \"%s\"", m_region_name);
}

void MSG_GEN_LOC_DEVICE_LOCATION::dump(int indent) const {
    begin_listing(*this, indent).line("%sm_gid              = %d", static_cast<int32_t>(m_gid));
}

void MSG_GEN_LOC_CHIP_AREA::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_x              = %d", m_region.low[BOX::X]);
    listing.line("%sm_y              = %d", m_region.low[BOX::Y]);
    listing.line("%sm_width          = %d", m_region.size(BOX::X));
    listing.line("%sm_height         = %d", m_region.size(BOX::Y));
}

void MSG_GEN_LOC_TEXT_LOCATION::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_line              = %d", m_line);
    listing.line("%sm_column              = %d", m_column);
    listing.line("%sm_halt               = %d", static_cast<int>(m_halt));
}

void MSG_GEN_LOC_DIAGRAM_BLOCK::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_top           = %d", m_top);
    listing.line("%sm_left          = %d", m_left);
    listing.line("%sm_right         = %d", m_right);
    listing.line("%sm_bottom        = %d", m_bottom);
    listing.line("%sm_instance_name = %s", m_instance_name);
}

void MSG_GEN_LOC_LIB_LOCATION::dump(int indent) const {
    const LISTING listing = begin_listing(*this, indent);
    listing.line("%sm_library              = %s", m_library);
    listing.line("%sm_entity              = %s", m_entity);
    listing.line("%sm_hpath              = %s", m_hpath);
}

void MSG_GEN_LOC_CHECKPOINT::dump(int indent) const {
    begin_listing(*this, indent);
}

void MSG_GEN_LOC_SWEEP_HINT::dump(int indent) const {
    begin_listing(*this, indent);
}
