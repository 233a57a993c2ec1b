#include "tov/dcl/settings/dcl_node.h"

#include <gmock/gmock.h>

#include "testing/internal_error.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::Pair;

DCL_NODE sample_tree() {
    DCL_NODE root;
    root.add({"a", "a1"}, 1);
    root.add({"a"}, "a2", "two");
    root.add_child("b")->add_child("b1", 3.0);
    return root;
}

TEST(Path, SplitsOnlyWhenCreatedFromAText) {
    DCL_PATH path = DCL_PATH::create(R"(:a\:b::c:)");
    EXPECT_EQ(path.to_repr(), "{a:b, c}");
    EXPECT_EQ(path.to_string(), "a:b:c");
    path += "x:y";
    path += path;
    EXPECT_EQ(path, (DCL_PATH{"a:b", "c", "x:y", "a:b", "c", "x:y"}));
    EXPECT_EQ(DCL_PATH::create("::").to_repr(), "{}");
}

TEST(Node, FindsTheFirstOfItsNameAndAddsWhatIsMissing) {
    DCL_NODE root;
    EXPECT_EQ(root.add({}), &root);
    EXPECT_EQ(root.find({}), &root);
    DCL_NODE* first = root.add_child("k");
    root.add_child("k", "second"s);
    EXPECT_EQ(root.add({"k", "x"})->get_parent(), first);
    EXPECT_EQ(root.get_child_count(), 2u);
    EXPECT_EQ(root.find({"k", "y", "z"}), nullptr);
    EXPECT_TRUE(first->has_null_value());
    first->set_value(std::string_view("text"));
    EXPECT_FALSE(first->has_null_value());
    EXPECT_INTERNAL_ERROR(root.add({"a", ""}), "!m_name.empty()");
    EXPECT_INTERNAL_ERROR(first->set_name(""), "!name.empty()");
}

TEST(Node, WalksDepthFirstFromTheLastChild) {
    DCL_NODE root = sample_tree();
    std::string names;
    for (DCL_NODE* node : root.get_descendant_iter_range()) {
        names += node->get_name() + ' ';
    }
    EXPECT_EQ(names, "b b1 a a2 a1 ");
    EXPECT_THAT(root.get_group_path_iter_range(), ElementsAre(DCL_PATH{"b"}, DCL_PATH{"a"}));
    EXPECT_THAT(
        root.get_key_path_value_iter_range(),
        ElementsAre(Pair(DCL_PATH{"b", "b1"}, 3.0), Pair(DCL_PATH{"a", "a2"}, "two"s), Pair(DCL_PATH{"a", "a1"}, 1)));
}

TEST(Node, MovesWithItsChildrenEvenOverAnAncestor) {
    DCL_NODE root;
    root.add({"old"});
    root = sample_tree();
    EXPECT_EQ(root.find({"a"})->get_parent(), &root);
    const DCL_NODE moved(std::move(root));
    EXPECT_FALSE(root.has_any_child());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
    EXPECT_EQ(moved.find({"a"})->get_parent(), &moved);

    DCL_NODE outer;
    DCL_NODE* leaf = outer.add({"x", "y", "z"});
    outer = std::move(*leaf->get_parent());
    EXPECT_EQ(leaf->get_path_str(), "y:z");
}

// A node that takes over another stays where it is in its own tree; the node it took from stays a valid child.
TEST(Node, TakesOverAnotherInItsOwnPlace) {
    DCL_NODE root;
    DCL_NODE* a = root.add({"gui", "a"});
    DCL_NODE* b = root.add({"old", "deep", "b"});
    b->add_child("k", 1);
    *a = std::move(*b);
    EXPECT_EQ(a->get_parent(), root.find({"gui"}));
    EXPECT_EQ(root.find({"gui", "b", "k"})->get_path_str(), "gui:b:k");
    EXPECT_EQ(root.find({"gui", "b", "k"})->get_parent(), a);
    EXPECT_EQ(b->get_name(), "b");  // NOLINT(bugprone-use-after-move): the moved-from state is checked
    EXPECT_FALSE(b->has_any_child());
    EXPECT_EQ(b->get_parent(), root.find({"old", "deep"}));
    EXPECT_THAT(root.get_key_path_iter_range(), ElementsAre(DCL_PATH{"old", "deep", "b"}, DCL_PATH{"gui", "b", "k"}));

    // A child keeps its name when it takes over a root, which has none.
    DCL_NODE other;
    other.add_child("x");
    *a = std::move(other);
    EXPECT_EQ(a->get_name(), "b");
    EXPECT_EQ(root.find({"gui", "b", "x"})->get_path_str(), "gui:b:x");

    // A node made by moving is a root of its own.
    const DCL_NODE made(std::move(*root.find({"old", "deep"})));
    EXPECT_EQ(made.get_parent(), nullptr);
    EXPECT_EQ(made.find({"b"})->get_path_str(), "deep:b");
    EXPECT_EQ(root.find({"old", "deep"})->get_name(), "deep");
}

// The node that took over a subtree of another tree outlives that tree.
TEST(Node, TakesOverASubtreeOfATreeThatDiesFirst) {
    DCL_NODE settings;
    DCL_NODE* a = settings.add({"gui", "a"});
    {
        DCL_NODE defaults;
        defaults.add({"gui", "colors", "fg"}, 7);
        *a = std::move(*defaults.find({"gui", "colors"}));
    }
    EXPECT_EQ(a->get_parent(), settings.find({"gui"}));
    EXPECT_THAT(settings.get_key_path_value_iter_range(), ElementsAre(Pair(DCL_PATH{"gui", "colors", "fg"}, 7)));
}

// No node is its own parent, nor its own ancestor.
TEST(Node, AnAncestorCannotMoveIntoItsDescendant) {
    for (const char* below : {"x", "x:y:z"}) {
        EXPECT_INTERNAL_ERROR(
            {
                DCL_NODE root;
                root.add({"x", "y", "z"});
                *root.find(DCL_PATH::create(below)) = std::move(root);
            },
            "!is_below(other)");
    }
}

TEST(Node, EqualityLooksAtNamesValuesAndShape) {
    EXPECT_TRUE(sample_tree() == sample_tree());
    DCL_NODE other_value = sample_tree(), other_name = sample_tree(), chain, fan;
    other_value.add({"a", "a1"}, 1L);
    other_name.find({"b", "b1"})->set_name("b2");
    EXPECT_TRUE(sample_tree() != other_value);
    EXPECT_TRUE(sample_tree() != other_name);
    chain.add({"top", "x", "x"});
    fan.add({"top", "x"})->get_parent()->add_child("x");
    EXPECT_TRUE(chain != fan);
    EXPECT_TRUE(*chain.find({"top", "x", "x"}) == *fan.find({"top", "x"}));
}

TEST(Node, DepthIsNotLimitedByTheStack) {
    DCL_NODE root;
    DCL_NODE* leaf = &root;
    for (int i = 0; i < 500000; ++i) {
        leaf = leaf->add_child("n");
    }
    EXPECT_EQ(root.get_key_path_iter_range().front().length(), 500000u);
    EXPECT_TRUE(root == root);
}

}  // namespace
