#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <thread>

#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/color/dcl_highlight_set.h"

#include "testing/internal_error.h"
#include "tov/dcl/property/dcl_prop_accessor_sys.h"
#include "tov/dcl/set/dcl_transient_object_set_manager.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using brenvox_testing::CHILD_RESULT;
using brenvox_testing::run_forked;
using nlohmann::json;
using testing::StartsWith;

class LOGGING_SET : public DCL_OBJECT_SET {
public:
    explicit LOGGING_SET(const std::string& name) : DCL_OBJECT_SET(name) {}
    LINES take_log() { return std::exchange(m_log, {}); }

private:
    void pre_add(const DCL_STRING_ID& id) override { log_hook("joining ", id); }
    void pre_remove(const DCL_STRING_ID& id) override { log_hook("leaving ", id); }
    void notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) override {
        m_log.push_back(describe_change(reason, ids));
    }
    void log_hook(const char* hook, const DCL_STRING_ID& id) {
        m_log.push_back(hook + id.get_object_name() + (contains(id) ? " (member)" : ""));
    }

    LINES m_log;
};

struct MANAGER : DCL_OBJECT_SET_MANAGER {
    explicit MANAGER(const std::string& name) : DCL_OBJECT_SET_MANAGER(name) {}
    using DCL_OBJECT_SET_MANAGER::create_object_set;
    using DCL_OBJECT_SET_MANAGER::default_factory;
    using DCL_OBJECT_SET_MANAGER::find_or_create_object_set;
    using DCL_OBJECT_SET_MANAGER::insert_object_set;
    using DCL_OBJECT_SET_MANAGER::remove_object_set;
    using DCL_OBJECT_SET_MANAGER::reset;

    static DCL_OBJECT_SET* factory(const std::string& name) { return new LOGGING_SET(name); }
    LOGGING_SET& create(const std::string& name) {
        return static_cast<LOGGING_SET&>(*create_object_set(name, factory));
    }
    std::string create_numbered() { return create_object_set_with_prefix("p", factory)->get_name(); }
    void destroy(const std::string& name) { delete static_cast<LOGGING_SET*>(find_object_set(name)); }
};

TEST(ObjectSet, HooksSurroundEveryRealChange) {
    LOGGING_SET set("s");
    EXPECT_TRUE(set.add(net("a")));
    EXPECT_FALSE(set.add(net("a")));
    EXPECT_FALSE(set.remove(net("b")));
    EXPECT_TRUE(set.remove(*set.begin()));
    EXPECT_EQ(set.take_log(), (LINES{"joining a", "added a", "leaving a (member)", "removed a"}));

    set.add(net("a"));
    set.add(net("b"));
    set.take_log();
    set.clear();
    set.clear();
    EXPECT_EQ(set.take_log(), (LINES{"cleared a b", "cleared"}));
    EXPECT_FALSE(set.get_prop("name"));
    EXPECT_FALSE(set.set_prop("name", 1));
}

TEST(ObjectSet, SameElementsLooksAtEveryMember) {
    LOGGING_SET left("l");
    LOGGING_SET right("r");
    EXPECT_TRUE(left.same_elements(right));
    right.add(net("a"));
    EXPECT_FALSE(left.same_elements(right));
    left.add(net("a"));
    EXPECT_TRUE(left.same_elements(right));
    left.add(net("b"));
    right.add(net("c"));
    EXPECT_FALSE(left.same_elements(right));
}

TEST(ObjectSet, IsFoundByItsIdentifier) {
    MANAGER manager("m");
    LOGGING_SET& set = manager.create("s");
    manager.create("");
    EXPECT_EQ(set.get_string_id().get_full_name(), "object_set::m::s");
    EXPECT_EQ(DCL_OBJECT_SET::find(set.get_string_id()), &set);
    EXPECT_EQ(DCL_OBJECT_SET::find(DCL_STRING_ID("object_set::m::s::more")), &set);
    for (const char* text :
         {"", "object_set::m", "object_set::m::", "net::m::s", "object_set::x::s", "object_set::m::x"}) {
        EXPECT_EQ(DCL_OBJECT_SET::find(DCL_STRING_ID(text)), nullptr) << text;
    }
    EXPECT_TRUE(LOGGING_SET("s").get_string_id().is_empty());
}

TEST(ObjectSet, ListsItsMembersTwiceOnlyWhileOneHoldsABlank) {
    MANAGER manager("m");
    LOGGING_SET& set = manager.create("s");
    set.add(net("a b"));
    json record;
    ASSERT_TRUE(set.save(record));
    EXPECT_EQ(record.dump(), R"({"manager":"m","name":"s","object_list":["net::a b"],"objects":"net::a b"})");

    LOGGING_SET& copy = manager.create("copy");
    ASSERT_TRUE(copy.restore(record));
    EXPECT_TRUE(copy.same_elements(set));

    set.clear();
    ASSERT_TRUE(set.save(record));
    EXPECT_EQ(record.dump(), R"({"manager":"m","name":"s","objects":""})");
}

TEST(ObjectSet, RestoreAnnouncesTheNewMembersOnce) {
    MANAGER manager("m");
    LOGGING_SET& set = manager.create("s");
    set.add(net("old"));
    set.take_log();
    for (const char* nothing_new : {"", "   ", "net::old no_type"}) {
        ASSERT_TRUE(set.restore({{"objects", nothing_new}}));
    }
    ASSERT_TRUE(set.restore({{"objects", " net::b  net::old net::a net::b "}}));
    EXPECT_EQ(set.take_log(), (LINES{"joining b", "joining a", "added a b"}));
    EXPECT_EQ(names_in(set), " a b old");
}

TEST(ObjectSet, SaveAndRestoreReportTheirFailures) {
    LOGGING_SET loose("s");
    json record;
    EXPECT_EQ(outcome_of(loose.save(record)), "There is no manager associated with this set");
    EXPECT_EQ(outcome_of(loose.restore(record)), "There is no manager associated with this set");
    EXPECT_TRUE(record.is_null());

    MANAGER manager("m");
    LOGGING_SET& set = manager.create("100%s");
    record = 7;
    EXPECT_THAT(outcome_of(set.save(record)), StartsWith("Cannot save object set '100%s' because [json."));
    for (const char* text : {"7", "{}", R"({"objects":1})", R"({"object_list":["net::a",1]})"}) {
        EXPECT_THAT(outcome_of(set.restore(json::parse(text))),
                    StartsWith("Cannot restore object set '100%s' because [json."));
    }
    EXPECT_TRUE(set.is_empty());
}

TEST(SetManager, IsRegisteredUnderAFreeNameWhileItLives) {
    MANAGER first("m");
    {
        MANAGER second("m");
        EXPECT_EQ(MANAGER("m").get_name(), "m-2");
        EXPECT_EQ(MANAGER::find_manager("m-1"), &second);
    }
    EXPECT_EQ(MANAGER::find_manager("m-1"), nullptr);
    EXPECT_EQ(MANAGER::find_manager("m"), &first);
    EXPECT_INTERNAL_ERROR(MANAGER(""), "!name.empty()");
}

// Each manager is made at its first use, which may come on any thread; the registry of all of them is shared.
TEST(SetManager, ManagersMadeAtOnceOnSeveralThreadsAreAllRegistered) {
    for (int run = 0; run < 200; ++run) {
        const CHILD_RESULT result = run_forked([] {
            std::latch start(3);
            std::unique_ptr<DCL_TRANSIENT_OBJECT_SET_MANAGER::DCL_TRANSIENT_OBJECT_SET> transient;
            {
                std::jthread color([&] { start.arrive_and_wait(), DCL_COLOR_SET_MANAGER::get(); });
                std::jthread highlight([&] { start.arrive_and_wait(), DCL_HIGHLIGHT_SET_MANAGER::get(); });
                std::jthread other([&] {
                    start.arrive_and_wait();
                    transient = DCL_TRANSIENT_OBJECT_SET_MANAGER::get_transient_set();
                });
            }
            const bool registered = MANAGER::find_manager("color") == DCL_COLOR_SET_MANAGER::get() &&
                                    MANAGER::find_manager("highlight") == DCL_HIGHLIGHT_SET_MANAGER::get() &&
                                    MANAGER::find_manager("transient") == transient->get_manager();
            transient.reset();
            std::fflush(nullptr);
            std::_Exit(registered ? 0 : 3);
        });
        ASSERT_EQ(result.exit_code, 0) << "run " << run << ": " << result.err;
    }
}

TEST(SetManager, CreatesOneSetForEachName) {
    MANAGER manager("m");
    DCL_OBJECT_SET* set = manager.find_or_create_object_set("s", MANAGER::default_factory);
    EXPECT_EQ(set->get_manager(), &manager);

    const auto never_called = [](const std::string&) -> DCL_OBJECT_SET* { throw std::logic_error("called"); };
    const auto misnaming = [](const std::string&) { return MANAGER::factory("s"); };
    EXPECT_EQ(manager.create_object_set("s", never_called), nullptr);
    EXPECT_EQ(manager.find_or_create_object_set("s", never_called), set);
    EXPECT_EQ(manager.create_object_set("t", misnaming), nullptr);
    ASSERT_EQ(manager.size(), 1U);
    EXPECT_EQ(&*manager.object_set_iter().begin(), set);
}

TEST(SetManager, RemovesOnlyTheVerySetItHolds) {
    MANAGER manager("m");
    LOGGING_SET set("s");
    LOGGING_SET namesake("s");
    EXPECT_TRUE(manager.insert_object_set(&set));
    EXPECT_FALSE(manager.insert_object_set(&namesake));
    EXPECT_FALSE(manager.remove_object_set(&namesake));
    EXPECT_EQ(manager.find_object_set("s"), &set);

    EXPECT_TRUE(manager.remove_object_set(&set));
    EXPECT_FALSE(manager.remove_object_set(&set));
    EXPECT_EQ(set.get_manager(), nullptr);
    EXPECT_TRUE(manager.is_empty());
    EXPECT_INTERNAL_ERROR(manager.remove_object_set(nullptr), "object_set");
}

TEST(SetManager, NumberingGoesOnAfterTheHighestNumberInUse) {
    MANAGER manager("m");
    manager.create("p_2");
    EXPECT_EQ(manager.create_numbered(), "p_1");
    EXPECT_EQ(manager.create_numbered(), "p_3");
    manager.destroy("p_2");
    EXPECT_EQ(manager.create_numbered(), "p_4");
    manager.destroy("p_3");
    manager.destroy("p_4");
    EXPECT_EQ(manager.create_numbered(), "p_2");
    manager.destroy("p_1");
    manager.destroy("p_2");
    EXPECT_EQ(manager.create_numbered(), "p_1");
    manager.reset();
    EXPECT_EQ(manager.create_numbered(), "p_1");
}

// The numbers of transient sets go on for as long as the process lives, so this test counts in a fresh one.
TEST(SetManager, TransientSetsLeaveWhenReleasedAndNeverShareAName) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    auto set = DCL_TRANSIENT_OBJECT_SET_MANAGER::get_transient_set();
    const DCL_STRING_ID id("object_set::transient::transient_1");
    EXPECT_EQ(DCL_OBJECT_SET::find(id), set.get());
    set.reset();
    EXPECT_EQ(DCL_OBJECT_SET::find(id), nullptr);
    EXPECT_EQ(DCL_TRANSIENT_OBJECT_SET_MANAGER::get_transient_set()->get_name(), "transient_2");
}

}  // namespace
