#include <QStandardItemModel>

#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"
#include "testing/benchmark.h"

namespace {

constexpr int LEVELS = 5;
constexpr int CHILDREN_PER_ROW = 10;  // 111 110 rows in all

void add_rows(QStandardItem& parent, int levels, int& serial) {
    for (int row = 0; levels > 0 && row < CHILDREN_PER_ROW; ++row) {
        auto* item = new QStandardItem(QString("cell_%1").arg(serial++));
        add_rows(*item, levels - 1, serial);
        parent.appendRow(item);
    }
}

// Asks for every row, as a fully expanded view does.
int count_rows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    const int rows = model.rowCount(parent);
    int count = rows;
    for (int row = 0; row < rows; ++row) {
        count += count_rows(model, model.index(row, 0, parent));
    }
    return count;
}

struct KEPT {
    int rows = 0;
    bool matches = false;  // the row itself or one below it
};

// The rows that a filter keeps, counted straight from the source: a row stays when it matches or a descendant does,
// and with `keep_descendants` also when an ancestor does.
KEPT kept_rows(const QAbstractItemModel& model, const QRegularExpression& expression, bool keep_descendants,
               bool below_a_match = false, const QModelIndex& parent = {}) {
    KEPT kept;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const bool matches = expression.match(index.data().toString()).hasMatch();
        const KEPT below =
            kept_rows(model, expression, keep_descendants, below_a_match || (keep_descendants && matches), index);
        if (below_a_match || matches || below.matches) {
            kept.rows += 1 + below.rows;
        }
        kept.matches = kept.matches || matches || below.matches;
    }
    return kept;
}

template <class PROXY>
void filter_tree(benchmark::State& state, const char* pattern) {
    QStandardItemModel model;
    int serial = 0;
    add_rows(*model.invisibleRootItem(), LEVELS, serial);
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    // Ours keeps the descendants of a match too.
    const int expected = kept_rows(model, expression, !std::is_same_v<PROXY, QSortFilterProxyModel>).rows;
    bool right = true;
    for (auto _ : state) {
        PROXY proxy;
        proxy.setRecursiveFilteringEnabled(true);  // ours filters recursively from the start
        proxy.setSourceModel(&model);
        proxy.setFilterRegularExpression(expression);
        right = count_rows(proxy) == expected && right;
    }
    brenvox_testing::benchmark_check(state, right, "the rows kept");
}

brenvox_testing::RATIO_CASE filter_case(const char* name, const char* pattern) {
    return {name, 3.0,
            [pattern](benchmark::State& state) { filter_tree<VEXQ_TREE_FILTER_PROXY_MODEL>(state, pattern); },
            [pattern](benchmark::State& state) { filter_tree<QSortFilterProxyModel>(state, pattern); }};
}

const auto few_matches = filter_case("filter a tree, one row in 1000 matching", "777$");
const auto many_matches = filter_case("filter a tree, one row in 10 matching", "7$");

// A leaf of a filtered tree renamed to a match and back, as an editor does. Ours judges the leaf's ancestors and the
// shown rows below it again after each change, as its rule keeps the descendants of a match; the baseline only the
// leaf's ancestors.
template <class PROXY>
void rename_in_filtered_tree(benchmark::State& state) {
    QStandardItemModel model;
    int serial = 0;
    add_rows(*model.invisibleRootItem(), LEVELS, serial);
    PROXY proxy;
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setSourceModel(&model);
    const QRegularExpression expression("777$");
    proxy.setFilterRegularExpression(expression);
    constexpr bool KEEP_DESCENDANTS = !std::is_same_v<PROXY, QSortFilterProxyModel>;
    QStandardItem* leaf = model.item(3)->child(4)->child(5)->child(6)->child(2);
    const QString text = leaf->text();
    const int before = kept_rows(model, expression, KEEP_DESCENDANTS).rows;
    leaf->setText("leaf_777");
    const int renamed = kept_rows(model, expression, KEEP_DESCENDANTS).rows;
    leaf->setText(text);
    bool right = before != renamed && count_rows(proxy) == before;  // as a view has shown it before the user edits
    for (auto _ : state) {
        leaf->setText("leaf_777");
        right = count_rows(proxy) == renamed && right;
        leaf->setText(text);
        right = count_rows(proxy) == before && right;
    }
    brenvox_testing::benchmark_check(state, right, "the rows kept");
}

const brenvox_testing::RATIO_CASE rename_in_filter("rename a leaf of a filtered tree and back", 3.0,
                                                   rename_in_filtered_tree<VEXQ_TREE_FILTER_PROXY_MODEL>,
                                                   rename_in_filtered_tree<QSortFilterProxyModel>);

}  // namespace
