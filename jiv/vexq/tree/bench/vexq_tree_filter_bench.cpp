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

template <class PROXY>
void filter_tree(benchmark::State& state, const char* pattern) {
    QStandardItemModel model;
    int serial = 0;
    add_rows(*model.invisibleRootItem(), LEVELS, serial);
    for (auto _ : state) {
        PROXY proxy;
        proxy.setRecursiveFilteringEnabled(std::is_same_v<PROXY, QSortFilterProxyModel>);
        proxy.setSourceModel(&model);
        proxy.setFilterRegularExpression(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
        benchmark::DoNotOptimize(count_rows(proxy));
    }
}

brenvox_testing::RATIO_CASE filter_case(const char* name, const char* pattern) {
    return {name, 3.0,
            [pattern](benchmark::State& state) { filter_tree<VEXQ_TREE_FILTER_PROXY_MODEL>(state, pattern); },
            [pattern](benchmark::State& state) { filter_tree<QSortFilterProxyModel>(state, pattern); }};
}

const auto few_matches = filter_case("filter a tree, one row in 1000 matching", "777$");
const auto many_matches = filter_case("filter a tree, one row in 10 matching", "7$");

}  // namespace
