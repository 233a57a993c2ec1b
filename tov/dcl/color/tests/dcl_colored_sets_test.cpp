#include <nlohmann/json.hpp>
#include <random>

#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/color/dcl_highlight_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

using nlohmann::json;
using testing::StartsWith;
using testing::UnorderedElementsAre;
using COLORS = DCL_COLOR_SET_MANAGER;
using HIGHLIGHTS = DCL_HIGHLIGHT_SET_MANAGER;
using PALETTE = std::list<unsigned>;

// Writes down every signal of a manager.
class LISTENER {
public:
    template <class SET>
    explicit LISTENER(DCL_SET_SIGNALS<SET>& signals)
        : m_connections{signals.set_created.connect([this](auto* set) { hear(set, "created"); }),
                        signals.set_destroying.connect([this](auto* set) { hear(set, "destroying" + names_in(*set)); }),
                        signals.set_changed.connect(
                            [this](auto* set, auto& ids, auto reason) { hear(set, describe_change(reason, ids)); }),
                        signals.prop_changed.connect([this](auto* set, auto& name, auto& value) {
                            EXPECT_EQ(*set->get_prop(name), value);
                            hear(set, name.get_segments().front() + '=' + value.to_string());
                        })} {}

    LINES take() { return std::exchange(m_lines, {}); }

private:
    void hear(const DCL_OBJECT_SET* set, const std::string& event) { m_lines.push_back(set->get_name() + ' ' + event); }

    LINES m_lines;
    boost::signals2::scoped_connection m_connections[4];
};

template <class SET>
LINES describe_props(const SET& set) {
    LINES lines;
    for (const auto& def : SET::get_definition_range()) {
        lines.push_back(def.name.get_segments().front() + ' ' + set.get_prop(def.name)->type_string() +
                        (SET::is_prop_value_modifiable(def.name) ? " rw" : " r"));
    }
    return lines;
}

class HighlightSets : public FRESH_SETS {};
class ColoredSets : public FRESH_SETS {};
class ColorSets : public FRESH_SETS {};

json highlight_record(const std::string& name, const std::string& objects) {
    return {{"manager", "highlight"}, {"name", name}, {"objects", objects}, {"visible", false}, {"color", 7}};
}

TEST_F(HighlightSets, NewSetsGetFreeNamesAndGoRoundSixColours) {
    // The default colours go round a cycle of the process's own, which never starts again.
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    LISTENER listener(HIGHLIGHTS::get()->get_observers());
    std::vector<unsigned> colors;
    for (const char* name : {"", "", "x", "x"}) {
        colors.push_back(HIGHLIGHTS::create_set(name)->get_color());
    }
    EXPECT_EQ(listener.take(),
              (LINES{"highlight_set_1 created", "highlight_set_2 created", "x created", "x_1 created"}));
    HIGHLIGHTS::clear();
    COLORS::create_set("has a cycle of its own");
    for (const char* name : {"a", "b", "c"}) {
        colors.push_back(HIGHLIGHTS::create_set(name)->get_color());
    }
    EXPECT_EQ(colors, (std::vector<unsigned>{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x0000FF}));
}

TEST_F(HighlightSets, RandomStepsKeepEveryObjectInOneSetAndSignalInOrder) {
    const LINES set_names = {"A", "B", "C"};
    std::ranges::for_each(set_names, HIGHLIGHTS::create_set);
    LISTENER listener(HIGHLIGHTS::get()->get_observers());
    std::map<DCL_STRING_ID, std::string> holders;
    const auto members_of = [&](const std::string& name) {
        std::vector<DCL_STRING_ID> members;
        for (const auto& [id, holder] : holders) {
            if (holder == name) {
                members.push_back(id);
            }
        }
        return names_in(members);
    };

    std::mt19937 random;
    for (int step = 0; step < 100000; ++step) {
        const std::string& name = set_names[random() % set_names.size()];
        DCL_HIGHLIGHT_SET* set = HIGHLIGHTS::find_set(name);
        const std::string object = std::to_string(random() % 8);
        const DCL_STRING_ID id = net(object);
        const std::string holder = holders.contains(id) ? holders[id] : "";
        const std::string members = members_of(name);
        const auto operation = random() % 16;
        LINES expected;
        if (operation == 0) {
            set->clear();
            expected = {name + " cleared" + members};
        } else if (operation == 1) {
            HIGHLIGHTS::destroy_set(set);
            HIGHLIGHTS::create_set(name);
            expected = {name + " destroying" + members, name + " cleared" + members, name + " created"};
        } else if (operation < 5) {
            ASSERT_EQ(HIGHLIGHTS::remove_object(id), holders.erase(id) == 1);
            expected.resize(holder.empty() ? 0 : 1, holder + " removed " + object);
        } else if (holder == name) {
            ASSERT_FALSE(set->add(id));
        } else {
            ASSERT_TRUE(set->add(id));
            holders[id] = name;
            expected.resize(holder.empty() ? 0 : 1, holder + " removed " + object);
            expected.push_back(name + " added " + object);
        }
        if (operation < 2) {
            std::erase_if(holders, [&](const auto& entry) { return entry.second == name; });
        }

        ASSERT_EQ(listener.take(), expected) << step;
        for (const DCL_HIGHLIGHT_SET& each : HIGHLIGHTS::highlight_set_iter()) {
            ASSERT_EQ(names_in(each), members_of(each.get_name())) << step;
        }
        unsigned color = 1;
        ASSERT_EQ(HIGHLIGHTS::find_object(id, &color), holders.contains(id));
        ASSERT_EQ(color, holders.contains(id) ? HIGHLIGHTS::find_set(holders[id])->get_color() : 1);
    }
}

TEST_F(HighlightSets, AMemberOfOneSetCanBePassedStraightToAnother) {
    DCL_HIGHLIGHT_SET* from = HIGHLIGHTS::create_set("from");
    DCL_HIGHLIGHT_SET* to = HIGHLIGHTS::create_set("to");
    from->add(net("a name too long to be stored inline"));
    to->add(*from->begin());
    EXPECT_EQ(names_in(*to), " a name too long to be stored inline");
    EXPECT_TRUE(from->is_empty());
}

// Identifiers that differ only in how a backslash and colons fall between segments have names of their own.
TEST_F(HighlightSets, IdentifiersOfLikeNamesStayApart) {
    const DCL_STRING_ID first(DCL_OBJECT_TYPE::NET, "a\\", "b");
    const DCL_STRING_ID second(DCL_OBJECT_TYPE::NET, "a::b");
    ASSERT_NE(first.get_full_name(), second.get_full_name());
    DCL_HIGHLIGHT_SET* a = HIGHLIGHTS::create_set("A");
    DCL_HIGHLIGHT_SET* b = HIGHLIGHTS::create_set("B");
    DCL_HIGHLIGHT_SET* c = HIGHLIGHTS::create_set("C");
    a->add(first);
    b->add(second);
    c->add(second);
    EXPECT_TRUE(a->contains(first));
    EXPECT_FALSE(b->contains(second));
    EXPECT_TRUE(c->contains(second));
    EXPECT_TRUE(HIGHLIGHTS::remove_object(first));
    EXPECT_TRUE(c->contains(second));
}

TEST_F(HighlightSets, ClearAllObjectSkipsEmptySets) {
    HIGHLIGHTS::create_set("A")->add(net("a"));
    HIGHLIGHTS::create_set("B")->add(net("b"));
    HIGHLIGHTS::create_set("empty");
    LISTENER listener(HIGHLIGHTS::get()->get_observers());
    HIGHLIGHTS::clear_all_object();
    EXPECT_THAT(listener.take(), UnorderedElementsAre("A cleared a", "B cleared b"));
    EXPECT_EQ(HIGHLIGHTS::get()->size(), 3U);
}

TEST_F(HighlightSets, RestoreTakesObjectsFromOtherSets) {
    HIGHLIGHTS::create_set("h")->add(net("a"));
    LISTENER listener(HIGHLIGHTS::get()->get_observers());
    const json document = {json{{"manager", "color"}}, highlight_record("h", "net::a net::b")};
    EXPECT_EQ(outcome_of(HIGHLIGHTS::restore_highlight_sets(document)), "ok");
    EXPECT_EQ(listener.take(), (LINES{"h_1 created", "h removed a", "h_1 added a b", "h_1 visible=0", "h_1 color=7"}));
    EXPECT_TRUE(HIGHLIGHTS::find_object(net("b"), nullptr));
}

TEST_F(HighlightSets, StayExclusiveWhenAnObserverInterruptsARestore) {
    DCL_HIGHLIGHT_SET* old_set = HIGHLIGHTS::create_set("old");
    old_set->add(net("b"));
    auto thrower =
        HIGHLIGHTS::get()->get_observers().set_changed.connect([](const auto&...) { throw std::runtime_error("no"); });
    EXPECT_EQ(outcome_of(HIGHLIGHTS::restore_highlight_sets(json::array({highlight_record("new", "net::a net::b")}))),
              "Cannot restore object set 'new' because no");
    thrower.disconnect();
    ASSERT_EQ(names_in(*HIGHLIGHTS::find_set("new")), " a");
    old_set->add(net("a"));
    EXPECT_TRUE(HIGHLIGHTS::find_set("new")->is_empty());
}

TEST_F(ColoredSets, AFaultyRecordEndsTheRestoreAndKeepsWhatWasMade) {
    const struct {
        std::string kind;
        DCL_RESULT<void> (*restore)(const json&);
    } kinds[] = {{"highlight", HIGHLIGHTS::restore_highlight_sets}, {"color", COLORS::restore_color_sets}};
    for (const auto& [kind, restore] : kinds) {
        EXPECT_EQ(outcome_of(restore(json())), "ok");
        for (const json& record : {json(7), json::object(), json{{"manager", 1}}, json{{"manager", kind}}}) {
            EXPECT_THAT(outcome_of(restore(json::array({record}))),
                        StartsWith("Cannot restore " + kind + " set because "));
        }
        const json faulty = {
            {"manager", kind}, {"name", "s"}, {"objects", "net::a"}, {"visible", false}, {"color", ""}};
        EXPECT_THAT(outcome_of(restore(json::array({faulty, faulty}))),
                    StartsWith("Cannot restore " + kind + " set 's' because [json."));
        const DCL_OBJECT_SET_MANAGER& manager = *DCL_OBJECT_SET_MANAGER::find_manager(kind);
        ASSERT_EQ(manager.size(), 1U);
        EXPECT_EQ(names_in(*manager.find_object_set("s")), " a");
        EXPECT_EQ(*manager.find_object_set("s")->get_prop("visible"), DCL_VALUE(true));
    }
}

TEST_F(ColoredSets, PropertiesAreTypedAndEveryWriteIsSignalled) {
    DCL_HIGHLIGHT_SET* highlighted = HIGHLIGHTS::create_set("h");
    DCL_COLOR_SET* colored = COLORS::create_set("c");
    EXPECT_EQ(describe_props(*highlighted), (LINES{"name string r", "color uint32 rw", "visible bool rw"}));
    EXPECT_EQ(describe_props(*colored), (LINES{"name string r", "color uint32 rw", "visible bool rw",
                                               "auto_expand bool rw", "checkpoint string rw"}));

    LISTENER listener(COLORS::get()->get_observers());
    EXPECT_TRUE(colored->set_prop("visible", true));
    EXPECT_TRUE(colored->set_prop("auto_expand", true));
    EXPECT_TRUE(colored->set_prop("checkpoint", std::string("placed")));
    EXPECT_EQ(listener.take(), (LINES{"c visible=1", "c auto_expand=1", "c checkpoint=placed"}));
    EXPECT_TRUE(highlighted->set_prop("color", 9U));
    EXPECT_EQ(highlighted->get_color(), 9U);
    EXPECT_INTERNAL_ERROR(highlighted->set_prop("color", 9), "Error get_value!");
}

TEST_F(ColoredSets, NullIsAnInternalError) {
    EXPECT_INTERNAL_ERROR(HIGHLIGHTS::destroy_set(nullptr), "set->get_manager() == mgr");
    EXPECT_INTERNAL_ERROR(COLORS::destroy_set(nullptr), "set->get_manager() == mgr");
    EXPECT_INTERNAL_ERROR(COLORS::init_color_list(nullptr), "colors != nullptr");
}

TEST_F(ColorSets, TakeThePaletteInTurnOrElseTheBuiltInColours) {
    // The default colours go round a cycle of the process's own, which never starts again.
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    LISTENER listener(COLORS::get()->get_observers());
    COLORS::create_set("");
    EXPECT_EQ(listener.take(), (LINES{"color_set_1 color=255", "color_set_1 created"}));

    std::vector<unsigned> colors;
    for (const PALETTE& palette : {PALETTE{1, 2}, PALETTE{3, 4}, PALETTE{}}) {
        COLORS::init_color_list(&palette);
        for (int count = 0; count < 3; ++count) {
            colors.push_back(COLORS::create_set("")->get_color());
        }
    }
    EXPECT_EQ(colors, (std::vector<unsigned>{1, 2, 1, 3, 4, 3, 0x00FF00, 0xFF0000, 0x00FFFF}));
}

TEST_F(ColorSets, ShareObjects) {
    for (const unsigned color : {1, 2, 3}) {
        DCL_COLOR_SET* set = COLORS::create_set("");
        set->add(net("a"));
        set->set_color(color);
        set->set_visible(color != 2);
    }
    PALETTE found = {9};
    EXPECT_EQ(COLORS::find_object(net("b"), &found), 0);
    EXPECT_EQ(COLORS::find_object(net("a"), nullptr), 3);
    EXPECT_EQ(COLORS::find_visible_object(net("a"), &found), 2);
    EXPECT_THAT(found, UnorderedElementsAre(9, 1, 3));
}

// Identifiers whose segments differ only in where a colon or a backslash stands are members of their own after a
// save and restore.
TEST_F(ColorSets, KeepIdentifiersWithColonsAtTheirEdgesApart) {
    const DCL_STRING_ID apart[] = {
        {DCL_OBJECT_TYPE::NET, "a:", "b"}, {DCL_OBJECT_TYPE::NET, "a", ":b"}, {DCL_OBJECT_TYPE::NET, "a\\", "b"},
        {DCL_OBJECT_TYPE::NET, "a::b"},    {DCL_OBJECT_TYPE::NET, "a\\::b"},  {DCL_OBJECT_TYPE::NET, "a\\:", "b"},
    };
    DCL_COLOR_SET* set = COLORS::create_set("edges");
    for (const DCL_STRING_ID& id : apart) {
        set->add(id);
    }
    json saved;
    ASSERT_TRUE(COLORS::save_color_sets(saved));
    COLORS::clear();
    ASSERT_TRUE(COLORS::restore_color_sets(saved));
    set = COLORS::find_set("edges");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->size(), std::ssize(apart));
    for (const DCL_STRING_ID& id : apart) {
        EXPECT_TRUE(set->contains(id)) << id.get_full_name();
    }
}

TEST_F(ColorSets, SignalTheirRestoreAndDestructionInOrder) {
    // The default colours go round a cycle of the process's own, which never starts again.
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    LISTENER listener(COLORS::get()->get_observers());
    ASSERT_TRUE(COLORS::restore_color_sets(json::parse(
        R"([{"manager":"color","name":"c","objects":"net::a","visible":false,"color":7,"auto_expand":true}])")));
    COLORS::destroy_set(COLORS::find_set("c"));
    EXPECT_EQ(listener.take(), (LINES{"c color=255", "c created", "c added a", "c visible=0", "c color=7",
                                      "c auto_expand=1", "c destroying a", "c cleared a"}));
    EXPECT_EQ(COLORS::find_set("c"), nullptr);
}

TEST_F(ColorSets, ClearCopesWithAnObserverThatDestroysAndCreatesSets) {
    for (const char* name : {"a", "b"}) {
        COLORS::create_set(name);
    }
    LINES destroyed;
    const boost::signals2::scoped_connection connection =
        COLORS::get()->get_observers().set_destroying.connect([&](const DCL_COLOR_SET* set) {
            destroyed.push_back(set->get_name());
            if (destroyed.size() == 1) {
                COLORS::destroy_set(COLORS::find_set(set->get_name() == "a" ? "b" : "a"));
                COLORS::create_set("late");
            }
        });
    COLORS::clear();
    EXPECT_THAT(destroyed, UnorderedElementsAre("a", "b", "late"));
    EXPECT_TRUE(COLORS::get()->is_empty());
}

}  // namespace
