#include "trelk/nuk/msg/rules/msg_index.h"

#include <gtest/gtest.h>

#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/display/msg_display_spy.h"
#include "trelk/nuk/msg/message/msg_id_registrar.h"
#include "trelk/nuk/msg/report/tests/sample_messages.h"

namespace {

using namespace brenvox_testing;
using namespace sample;

unsigned id_of(MSG_POST* warning) {
    return warning != nullptr ? MESSAGE(warning)->get_id() : 0;
}

struct Index : testing::Test {
    Index() {
        write_file("index.xml", R"(<messages>
            <message id="1" type="E" name_based_suppression="false"/>
            <message id="2" type="W" name_based_suppression="true"/>
            <message id="2" type="E" name_based_suppression="false"/>
            <MESSAGE id="3" type="I" name_based_suppression="TRUE"/>
            <message id="4" type="w"/> <message id="5" type="WW"/> <note id="6" type="W"/>
        </messages>)");
        index.build_index_from_file("index.xml");
    }
    MSG_INDEX index;
};

TEST_F(Index, KeepsTheFirstWellTypedEntryOfEachId) {
    index.build_index_from_file("missing.xml");
    EXPECT_EQ(MSG_INDEX(index).get_record_count(), 3);
    for (unsigned id = 1; id <= 6; ++id) {
        EXPECT_EQ(index.can_be_disabled_by_instance(id), id == 2) << id;
    }
    for (const char* damaged : {"<messages>", R"(<messages><message id="x"/></messages>)"}) {
        write_file("damaged.xml", damaged);
        EXPECT_INTERNAL_ERROR(index.build_index_from_file("damaged.xml"), "xml_parsing_successful");
    }
}

TEST_F(Index, WarnsOfSuppressionsThatHaveNoEffect) {
    const struct {
        unsigned id;
        const char* source;
        unsigned globally, by_instance;
    } cases[] = {{1, nullptr, 114044, 114044}, {1, "a.tcl", 114047, 114047}, {2, nullptr, 0, 0},
                 {3, nullptr, 0, 114046},      {3, "a.tcl", 0, 114049},      {4, nullptr, 114045, 114045},
                 {4, "a.tcl", 114048, 114048}};
    for (const auto& c : cases) {
        EXPECT_EQ(id_of(index.warn_if_not_suppressible_globally(c.id, c.source)), c.globally) << c.id;
        EXPECT_EQ(id_of(index.warn_if_not_suppressible_by_instance(c.id, c.source)), c.by_instance) << c.id;
    }

    MSG_DISPLAY_SPY spy;
    MSG_REPORT report(&spy);
    index.suppress_globally(4, &report);
    index.suppress_globally(2, &report);
    EXPECT_EQ(spy.pop_last_msg(), "Warning (114045): Assignment to suppress message # 4 has no effect.");
    EXPECT_EQ(spy.size(), 0);
}

TEST_F(Index, AHandlerReplacesTheSuppressedSet) {
    struct : MSG_SUPPRESSION_LOOKUP {
        bool is_suppressed(unsigned id) override { return id == 3; }
    } handler;
    index.suppress_globally(2, nullptr);
    EXPECT_TRUE(index.is_suppressed_globally(2));
    index.register_lookup_handler(&handler);
    EXPECT_FALSE(index.is_suppressed_globally(2));
    EXPECT_TRUE(index.is_suppressed_globally(3));
}

// The switch is read once, at the first question.
TEST_F(Index, ASwitchOverridesGlobalSuppression) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("msg_override_message_disabling");
    index.suppress_globally(2, nullptr);
    EXPECT_FALSE(index.is_suppressed_globally(2));
}

TEST(DefaultIndex, AgreesWithTheRegisteredIds) {
    ASSERT_TRUE(MSG_INDEX::is_default_index_file_present());
    MSG_INDEX* index = MSG_INDEX::get_default_index();
    int registered = 0;
    for (unsigned id = 0; id < 200000; ++id) {
        if (MSG_ID_REGISTRAR::is_valid_id(id)) {
            ++registered;
            const bool is_error = MSG_ID_REGISTRAR::get_type(id) == MSG_TYPE_ERROR;
            EXPECT_EQ(id_of(index->warn_if_not_suppressible_globally(id, nullptr)), is_error ? 114044 : 0) << id;
        }
    }
    EXPECT_GT(registered, 0);
}

}  // namespace
