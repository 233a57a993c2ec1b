#include "jiv/vexq/tree/vexq_tree_model.h"

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tree/tests/sample_tree.h"
#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"
#include "testing/internal_error.h"

namespace {

class TreeModel : public testing::Test {
protected:
    TreeModel() { fill_tree(m_model, {"a,1", "  b,2", "    c,3", "  d,4", "e,5", "  f,6"}); }

    QModelIndex at(const char* text) const { return index_named(m_model, text); }

    QObject m_owner;
    VEXQ_TREE_FILTER_MODEL m_model{&m_owner};
};

TEST_F(TreeModel, WalksDepthFirstInBothDirections) {
    QString forwards;
    for (QModelIndex index = at("a"); index.isValid(); index = m_model.get_next(index)) {
        forwards += index.data().toString() + QString::number(m_model.get_level(index));
    }
    EXPECT_EQ(forwards, "a0b1c2d1e0f1");

    QString backwards;
    for (QModelIndex index = m_model.get_last({}); index.isValid(); index = m_model.get_prev(index)) {
        backwards += index.data().toString();
    }
    EXPECT_EQ(backwards, "fedcba");

    EXPECT_EQ(m_model.get_next_sibling(at("b")), at("d"));
    EXPECT_FALSE(m_model.get_prev_sibling(at("b")).isValid());
    EXPECT_FALSE(m_model.get_next({}).isValid());
    EXPECT_FALSE(VEXQ_TREE_MODEL().get_last({}).isValid());
    EXPECT_EQ(m_model.get_level(m_model.invisibleRootItem()), -1);
    EXPECT_EQ(m_model.get_total_count(nullptr), 6);
    EXPECT_EQ(m_model.get_total_count(m_model.item(0)), 3);
}

TEST_F(TreeModel, OrdersIndexesAsAnExpandedTreeShowsThem) {
    EXPECT_TRUE(vexq_tree_order_indexes(at("a"), at("a")));
    EXPECT_TRUE(vexq_tree_order_indexes(at("a"), at("c")));
    EXPECT_FALSE(vexq_tree_order_indexes(at("c"), at("a")));
    EXPECT_TRUE(vexq_tree_order_indexes(at("c"), at("e")));
    const QModelIndex beside_a = at("a").siblingAtColumn(1);
    EXPECT_FALSE(vexq_tree_order_indexes(at("a"), beside_a) || vexq_tree_order_indexes(beside_a, at("a")));

    // The parent's second cell ties with both children under the predicate, and must not keep them apart.
    QModelIndexList list{at("f"), at("d"), beside_a, at("b"), {}, at("e"), at("a")};
    m_model.sort_index_list_by_positions(list);
    EXPECT_EQ(list, (QModelIndexList{{}, beside_a, at("a"), at("b"), at("d"), at("e"), at("f")}));
}

TEST_F(TreeModel, MapsThroughItsProxyOnceItHasOne) {
    QStandardItem* const f = m_model.itemFromIndex(at("f"));
    m_model.insert_filter_column(0);
    EXPECT_EQ(m_model.get_index_from_item(f), at("f"));
    EXPECT_TRUE(m_model.match_filter_index_from_model_source(at("a")));

    m_model.create_filter_model(1);
    EXPECT_EQ(m_model.get_filter_model()->parent(), &m_owner);
    m_model.get_filter_model()->regexp_filter("6");
    const QModelIndex shown = m_model.get_index_from_item(f);
    EXPECT_EQ(shown.parent().row(), 0);
    EXPECT_EQ(m_model.get_item_from_index(shown), f);
    EXPECT_TRUE(m_model.has_children(shown.parent()));
    EXPECT_FALSE(m_model.match_filter_index_from_model_source(at("a")));
    EXPECT_INTERNAL_ERROR(m_model.create_filter_model(0), "m_filter_model == NULL");
}

TEST_F(TreeModel, MisuseIsAnInternalError) {
    QStandardItemModel other(1, 1);
    QModelIndexList mixed{at("a"), other.index(0, 0)};
    EXPECT_INTERNAL_ERROR(m_model.sort_index_list_by_positions(mixed), "Models for given indices do not match!");
    EXPECT_INTERNAL_ERROR(vexq_tree_order_indexes(at("a"), {}), "Not a valid index!");
    m_model.setRowCount(3);
    EXPECT_INTERNAL_ERROR(m_model.get_total_count(nullptr), "child != NULL");
}

}  // namespace
