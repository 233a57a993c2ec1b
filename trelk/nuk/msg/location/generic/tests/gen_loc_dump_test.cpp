#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/location/generic/tests/gen_loc_samples.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"

namespace {

using namespace gen_loc_samples;
using enum MSG_GEN_LOC_OBJ::OBJ_TYPES;

struct RECORDER : MSG_DISPLAY {
    void post_display(MSG_POST* msg, unsigned /*depth*/) override { lines += msg->get_msg_text() + '\n'; }

    std::string lines;
};

std::string replaced(const std::string& text, const char* pattern, const char* replacement) {
    return boost::regex_replace(text, boost::regex(pattern, boost::regex::no_mod_s), replacement);
}

class GenLocDump : public testing::Test {
protected:
    GenLocDump() {
        cfg_set_value("debug_msg", "on");
        const char* arguments[] = {"dump_test", nullptr};
        msg_exe_init(1, arguments);
    }
    ~GenLocDump() override { msg_exe_fini(); }

    // The lines without their module name, and with "@" for each address.
    template <class OBJECT, class... INDENT>
    static std::string dump_of(const OBJECT& object, INDENT... indent) {
        RECORDER recorder;
        const MSG_SCOPED_REPORT report(&recorder);
        object.dump(indent...);
        return replaced(replaced(recorder.lines, "^MSG: ", ""), "0x[0-9a-f]{6,}", "@");
    }
};

TEST_F(GenLocDump, ASchemaListsItsObjectsOneLevelDown) {
    MSG_GEN_LOCATION_SCHEMA schema("a.v");
    const std::string head = "*****Beginning dump of MSG_GEN_LOCATION_SCHEMA at @\nSource: a.v\n";
    const std::string tail = "*****Finished  dump of MSG_GEN_LOCATION_SCHEMA at @\n";
    EXPECT_EQ(dump_of(schema), head + tail);

    schema.add_object(read_object("6 {0 x} {}").release());
    schema.add_object(read_object("16 {3 {171 %d/a} {} {} 5 171 {}} gated {{15 {0 c} 1 clk 2 a.sdc 4 1}}").release());
    EXPECT_EQ(dump_of(schema), head + R"(2 MSG_GEN_LOC_OBJs in m_objects:
  *** MSG_GEN_LOC_CRITICAL_CHAIN at @
  m_critical_chain_sections (size) = 0
  *** MSG_GEN_LOC_??? at @
  Base Class:
  *** MSG_GEN_LOC_CONNECTION at @
  Base Class:
  *** MSG_GEN_LOC_OBJ (no type) at @
  m_color_ref = 0xAB
  m_label     = %d/a
  m_delay        = 5
  m_src_node     = (nil)
  m_dst_node     = (nil)
  m_customized_connection_color = ab
  m_sub_connections (size) = 0
  m_clock_connection_type = gated
  m_clocks (size) = 1
    *** MSG_GEN_LOC_??? at @
    Base Class:
    *** MSG_GEN_LOC_OBJ (no type) at @
    m_color_ref = 0x0
    m_label     = c
    m_id               = 1
    m_name             = clk
    m_period           = 2
    m_sdc_location     = a.sdc
    m_parent_id        = 4
    m_is_virtual       = 1
)" + tail);
}

// This also shows that each element of a form reaches the right field.
TEST_F(GenLocDump, EachKindShowsItsFields) {
    const std::pair<int, const char*> cases[] = {
        {OBJ_NODE,
         "node_type=ATOM node_id=4294967294 input_port_type=7 output_port_type=-1 literal_index=4 "
         "joint_point=4000000000 instance_name=top|a atom_type=ROUTE_REG tooltip_str=tip label_str=text "
         "customized_node_color=ff "},
        {OBJ_NODE_LIST, "node_list (size)=2 "},
        {OBJ_FANOUT_NET, "src_node=@ oterm_node=@ destination_nodes (size)=1 "},
        {OBJ_PATH, "constraint_type=LONG PATH slack=-1 delay=2 connections (size)=1 "},
        {OBJ_DETAILED_TIMING_PATH,
         "slack=1 delay=2 arrival_clock_path=@ arrival_data_path=(nil) required_clock_path=@ "},
        {OBJ_INSTANCE, "entity_id=-3 instance_name=inst "},
        {OBJ_PARTITION, "Root Entities:\n"},
        {OBJ_REGION, "region_id=4 region_name=\"left half\" "},
        {OBJ_TEXT_LOCATION, "line=12 column=3 halt=1 "},
        {OBJ_DIAGRAM_BLOCK, "top=1 left=2 right=3 bottom=4 instance_name=a[0] "},
        {OBJ_DEVICE_LOCATION, "gid=-2 "},
        {OBJ_CHIP_AREA, "x=2 y=3 width=4 height=1 "},
        {OBJ_LIB_LOCATION, "library=work entity=adder hpath=top|a[0] "},
        {OBJ_CHECKPOINT, ""},
    };
    for (const auto& [type, expected] : cases) {
        const std::string own_lines = replaced(dump_of(*read_object(FORMS[type]), 0), "\\A(.*\n){5}|^  .*\n", "");
        EXPECT_EQ(replaced(own_lines, "m_(.*?) += (.*)\n", "$1=$2 "), expected);
    }
}

}  // namespace
