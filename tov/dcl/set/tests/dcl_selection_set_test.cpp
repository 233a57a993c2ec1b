#include "tov/dcl/set/dcl_selection_set.h"

#include <random>

#include "tov/dcl/set/tests/dcl_set_helpers.h"

namespace {

struct SELECTION_STATE {
    std::set<DCL_STRING_ID> members;
    DCL_STRING_ID current;
    bool operator==(const SELECTION_STATE&) const = default;

    void drop(const DCL_STRING_ID& id) {
        members.erase(id);
        if (current == id) {
            current = {};
        }
    }
};

SELECTION_STATE state_of(const DCL_SELECTION_SET& selection) {
    return {{selection.begin(), selection.end()}, selection.get_current()};
}

// The global selection lives as long as the library; each test leaves it empty, as the next one would find it alone.
class Selection : public testing::Test {
protected:
    ~Selection() override { DCL_SELECTION_SET::get_global().clear(false); }
};

TEST_F(Selection, RandomStepsAgreeWithAModelAndSignalOnceWhenComplete) {
    DCL_SELECTION_SET& selection = DCL_SELECTION_SET::get_global();
    std::vector<SELECTION_STATE> heard;
    const boost::signals2::scoped_connection connection =
        selection.get_observers().selection_changed.connect([&] { heard.push_back(state_of(selection)); });

    std::mt19937 random;
    SELECTION_STATE model;
    for (int step = 0; step < 100000; ++step) {
        const DCL_STRING_ID id = net(std::to_string(random() % 4));
        const bool selected = model.members.contains(id);
        bool notify = random() % 2;
        bool changed = false;
        switch (random() % 9) {
            case 0:
                changed = !model.members.empty();
                notify ? selection.clear() : selection.clear(false);
                model = {};
                break;
            case 1:
                changed = true;
                ASSERT_TRUE(selection.select(id, true, notify));
                model = {{id}, id};
                break;
            case 2:
                changed = selected;
                ASSERT_EQ(selection.deselect(id, notify), changed);
                model.drop(id);
                break;
            case 3:
                changed = notify = selected;
                ASSERT_EQ(selection.remove(id), changed);
                model.drop(id);
                break;
            case 4:
                changed = notify = !selected;
                ASSERT_EQ(selection.add(id), changed);
                model.members.insert(id);
                break;
            default:
                changed = model.current != id;
                ASSERT_EQ(selection.select(id, false, notify), changed);
                model.members.insert(id);
                model.current = id;
        }
        ASSERT_EQ(state_of(selection), model) << step;
        ASSERT_EQ(selection.is_selected(id), model.members.contains(id)) << step;
        ASSERT_EQ(std::exchange(heard, {}), std::vector(changed && notify ? 1 : 0, model)) << step;
    }
}

TEST_F(Selection, TakesItsOwnCurrentObjectAsAnArgument) {
    DCL_SELECTION_SET& selection = DCL_SELECTION_SET::get_global();
    selection.select(net("a"), true, true);
    selection.select(net("b"), false, true);
    EXPECT_TRUE(selection.select(selection.get_current(), true, true));
    EXPECT_EQ(state_of(selection), (SELECTION_STATE{{net("b")}, net("b")}));
    EXPECT_TRUE(selection.deselect(selection.get_current(), true));
    EXPECT_EQ(state_of(selection), SELECTION_STATE());
}

struct SUBJECT : DCL_OBSERVABLE_INTERFACE<DCL_SELECTION_OBS> {};

TEST(Observable, SlotsMoveWithTheObjectAndEndWithIt) {
    int calls = 0;
    SUBJECT source;
    const auto moving = source.get_observers().selection_changed.connect([&] { ++calls; });
    {
        SUBJECT target;
        const auto replaced = target.get_observers().selection_changed.connect([] { FAIL(); });
        target = SUBJECT(std::move(source));
        SUBJECT& same = target;
        target = std::move(same);
        target.get_observers().selection_changed();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(replaced.connected());
    }
    EXPECT_FALSE(moving.connected());
}

}  // namespace
