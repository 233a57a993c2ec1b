// Generic location objects that come from a timing analysis. msg_gen_loc_obj.h has the rules of ownership.
#pragma once

#include "trelk/nuk/msg/location/generic/msg_gen_loc_netlist.h"

// A clock of the timing constraints. A clock derived from another names that one's id as its parent.
class MSG_EXPORT MSG_GEN_LOC_CLOCK : public MSG_GEN_LOC_OBJ {
public:
    static constexpr int32_t NO_PARENT = -1;

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CLOCK, OBJ_CLOCK);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    bool is_base_clock() const { return m_parent_id == NO_PARENT; }

    int32_t get_id() const { return m_id; }
    void set_id(int32_t id) { m_id = id; }
    const std::string& get_name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    int32_t get_period() const { return m_period; }
    void set_period(int32_t period) { m_period = period; }
    const std::string& get_sdc_location() const { return m_sdc_location; }
    void set_sdc_location(std::string location) { m_sdc_location = std::move(location); }
    int32_t get_parent_id() const { return m_parent_id; }
    void set_parent_id(int32_t id) { m_parent_id = id; }
    bool get_is_virtual() const { return m_is_virtual; }
    void set_is_virtual(bool is_virtual) { m_is_virtual = is_virtual; }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    int32_t m_id = 0;
    std::string m_name;
    int32_t m_period = 0;
    std::string m_sdc_location;  // where the constraints define the clock
    int32_t m_parent_id = NO_PARENT;
    bool m_is_virtual = false;
};

// The way from one node to another, which may be told in finer steps. Either node may be missing.
class MSG_EXPORT MSG_GEN_LOC_CONNECTION : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CONNECTION, OBJ_CONNECTION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    MSG_GEN_LOC_NODE* get_src_node() const { return m_src_node.get(); }
    void set_src_node(MSG_GEN_LOC_NODE* node) { m_src_node.reset(node); }
    MSG_GEN_LOC_NODE* get_dst_node() const { return m_dst_node.get(); }
    void set_dst_node(MSG_GEN_LOC_NODE* node) { m_dst_node.reset(node); }
    int32_t get_delay() const { return m_delay; }
    void set_delay(int32_t delay) { m_delay = delay; }
    uint32_t get_customized_color() const { return m_customized_connection_color; }
    void set_customized_color(uint32_t color) { m_customized_connection_color = color; }

    void add_sub_connection(MSG_GEN_LOC_CONNECTION* connection) { m_sub_connections.add(connection); }
    bool has_sub_connections() const { return !m_sub_connections.get().empty(); }
    const_iterator get_sub_connections_begin() const { return m_sub_connections.get().begin(); }
    const_iterator get_sub_connections_end() const { return m_sub_connections.get().end(); }

protected:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

private:
    MSG_GEN_LOC_PART<MSG_GEN_LOC_NODE> m_src_node;
    MSG_GEN_LOC_PART<MSG_GEN_LOC_NODE> m_dst_node;
    int32_t m_delay = 0;
    uint32_t m_customized_connection_color = NO_CUSTOMIZED_COLOR;
    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_sub_connections;
};

// A connection together with the clocks that it carries.
class MSG_EXPORT MSG_GEN_LOC_CLOCK_CONNECTION : public MSG_GEN_LOC_CONNECTION {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CLOCK_CONNECTION, OBJ_CLOCK_CONNECTION);

    std::string get_clock_connection_type() const { return m_clock_connection_type; }
    void set_clock_connection_type(std::string type) { m_clock_connection_type = std::move(type); }

    // The connection owns the clocks in this list, into which no null may be put.
    std::vector<MSG_GEN_LOC_CLOCK*>& get_clocks() { return m_clocks.get(); }
    const std::vector<MSG_GEN_LOC_CLOCK*>& get_clocks() const { return m_clocks.get(); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    std::string m_clock_connection_type;
    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_CLOCK> m_clocks;
};

// A series of connections.
class MSG_EXPORT MSG_GEN_LOC_PATH : public MSG_GEN_LOC_OBJ {
public:
    enum CONSTRAINT_TYPES : int32_t {
        CONSTRAINT_NONE,
        CONSTRAINT_SHORT_PATH,
        CONSTRAINT_CRITICAL_LONG_PATH,
        CONSTRAINT_LONG_PATH,
        CONSTRAINT_RETIMING_DEPENDENCY,
    };

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_PATH, OBJ_PATH);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    // "???" for a value without a text.
    static const char* get_debug_string_for_constraint_type(CONSTRAINT_TYPES type);

    CONSTRAINT_TYPES get_constraint_type() const { return m_constraint_type; }
    void set_constraint_type(CONSTRAINT_TYPES type) { m_constraint_type = type; }
    int32_t get_slack() const { return m_slack; }
    void set_slack(int32_t slack) { m_slack = slack; }
    int32_t get_delay() const { return m_delay; }
    void set_delay(int32_t delay) { m_delay = delay; }

    void add_connection(MSG_GEN_LOC_CONNECTION* connection) { m_connections.add(connection); }
    bool empty() const { return m_connections.get().empty(); }
    const_iterator get_connections_begin() const { return m_connections.get().begin(); }
    const_iterator get_connections_end() const { return m_connections.get().end(); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    CONSTRAINT_TYPES m_constraint_type = CONSTRAINT_NONE;
    int32_t m_slack = 0;
    int32_t m_delay = 0;
    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_connections;
};

// The three paths of one timing check. Any of them may be missing.
class MSG_EXPORT MSG_GEN_LOC_DETAILED_TIMING_PATH : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_DETAILED_TIMING_PATH, OBJ_DETAILED_TIMING_PATH);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    int32_t get_slack() const { return m_slack; }
    void set_slack(int32_t slack) { m_slack = slack; }
    int32_t get_delay() const { return m_delay; }
    void set_delay(int32_t delay) { m_delay = delay; }
    MSG_GEN_LOC_PATH* get_arrival_clock_path() const { return m_arrival_clock_path.get(); }
    void set_arrival_clock_path(MSG_GEN_LOC_PATH* path) { m_arrival_clock_path.reset(path); }
    MSG_GEN_LOC_PATH* get_arrival_data_path() const { return m_arrival_data_path.get(); }
    void set_arrival_data_path(MSG_GEN_LOC_PATH* path) { m_arrival_data_path.reset(path); }
    MSG_GEN_LOC_PATH* get_required_clock_path() const { return m_required_clock_path.get(); }
    void set_required_clock_path(MSG_GEN_LOC_PATH* path) { m_required_clock_path.reset(path); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    int32_t m_slack = 0;
    int32_t m_delay = 0;
    MSG_GEN_LOC_PART<MSG_GEN_LOC_PATH> m_arrival_clock_path;
    MSG_GEN_LOC_PART<MSG_GEN_LOC_PATH> m_arrival_data_path;
    MSG_GEN_LOC_PART<MSG_GEN_LOC_PATH> m_required_clock_path;
};

// A series of paths.
class MSG_EXPORT MSG_GEN_LOC_CRITICAL_CHAIN : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CRITICAL_CHAIN, OBJ_CRITICAL_CHAIN);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_NONE; }

    void add_critical_chain_section(MSG_GEN_LOC_PATH* section) { m_critical_chain_sections.add(section); }
    bool has_critical_chain_sections() const { return !m_critical_chain_sections.get().empty(); }
    const_iterator get_critical_chain_sections_begin() const { return m_critical_chain_sections.get().begin(); }
    const_iterator get_critical_chain_sections_end() const { return m_critical_chain_sections.get().end(); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_critical_chain_sections;
};
