#include "jiv/vexq/tree/vexq_tree_model.h"

#include <algorithm>
#include <vector>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/tree/internal/vexq_tree_support.h"
#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"

namespace {

void check_comparable(const QModelIndex& a, const QModelIndex& b) {
    VEXQ_CHECK_TEXT(a.isValid() && b.isValid(), "Not a valid index!");
    VEXQ_CHECK_TEXT(a.model() != nullptr && b.model() != nullptr, "Not a valid model!");
    VEXQ_CHECK_TEXT(a.model() == b.model(), "Models for given indices do not match!");
}

// From the top level down to the index itself; empty for an invalid index.
std::vector<QModelIndex> ancestry_of(QModelIndex index) {
    std::vector<QModelIndex> ancestry;
    for (; index.isValid(); index = index.parent()) {
        ancestry.push_back(index);
    }
    std::ranges::reverse(ancestry);
    return ancestry;
}

}  // namespace

bool vexq_tree_order_indexes(const QModelIndex& a, const QModelIndex& b) {
    check_comparable(a, b);
    const std::vector<QModelIndex> to_a = ancestry_of(a);
    const std::vector<QModelIndex> to_b = ancestry_of(b);
    const auto [fork_a, fork_b] = std::ranges::mismatch(to_a, to_b);
    return fork_a == to_a.end() || (fork_b != to_b.end() && fork_a->row() < fork_b->row());
}

void vexq_sort_in_tree_order(QModelIndexList& indexes) {
    struct PLACED_INDEX {
        QModelIndex index;
        std::vector<QModelIndex> ancestry;
    };
    const auto first_valid = std::ranges::find_if(std::as_const(indexes), &QModelIndex::isValid);
    std::vector<PLACED_INDEX> placed;
    placed.reserve(indexes.size());
    for (const QModelIndex& index : std::as_const(indexes)) {
        if (index.isValid()) {
            check_comparable(*first_valid, index);
        }
        placed.push_back({index, ancestry_of(index)});
    }
    std::ranges::stable_sort(placed, [](const PLACED_INDEX& a, const PLACED_INDEX& b) {
        return std::ranges::lexicographical_compare(a.ancestry, b.ancestry, {}, &QModelIndex::row, &QModelIndex::row);
    });
    std::ranges::transform(placed, indexes.begin(), &PLACED_INDEX::index);
}

VEXQ_TREE_MODEL::VEXQ_TREE_MODEL(QObject* parent) : QStandardItemModel(parent) {}

VEXQ_TREE_MODEL::~VEXQ_TREE_MODEL() = default;

int VEXQ_TREE_MODEL::get_level(const QModelIndex& index) const {
    return get_level(itemFromIndex(index));
}

int VEXQ_TREE_MODEL::get_level(const QStandardItem* item) const {
    int level = -1;
    for (; item != nullptr && item != invisibleRootItem(); item = item->parent()) {
        ++level;
    }
    return level;
}

QModelIndex VEXQ_TREE_MODEL::get_next(const QModelIndex& index) const {
    if (itemFromIndex(index) == nullptr) {
        return {};
    }
    QModelIndex next = this->index(0, 0, index);
    for (QModelIndex ancestor = index; !next.isValid() && ancestor.isValid(); ancestor = ancestor.parent()) {
        next = get_next_sibling(ancestor);
    }
    return next;
}

QModelIndex VEXQ_TREE_MODEL::get_prev(const QModelIndex& index) const {
    const QModelIndex sibling = get_prev_sibling(index);
    return sibling.isValid() ? get_last(sibling) : index.parent();
}

QModelIndex VEXQ_TREE_MODEL::get_next_sibling(const QModelIndex& index) const {
    return index.siblingAtRow(index.row() + 1);
}

QModelIndex VEXQ_TREE_MODEL::get_prev_sibling(const QModelIndex& index) const {
    return index.siblingAtRow(index.row() - 1);
}

QModelIndex VEXQ_TREE_MODEL::get_last(const QModelIndex& index) const {
    if (index.isValid() && index.model() != this) {
        return index;
    }
    QModelIndex last = index;
    while (hasChildren(last)) {
        last = this->index(rowCount(last) - 1, 0, last);
    }
    return last;
}

int VEXQ_TREE_MODEL::get_total_count(QStandardItem* item) const {
    const QStandardItem* parent = item != nullptr ? item : invisibleRootItem();
    int count = 0;
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* child = parent->child(row);
        VEXQ_CHECK(child != NULL);
        count += 1 + get_total_count(child);
    }
    return count;
}

QList<QModelIndex> VEXQ_TREE_MODEL::get_persistent_index_list() const {
    return persistentIndexList();
}

void VEXQ_TREE_MODEL::sort_index_list_by_positions(QList<QModelIndex>& list) const {
    vexq_sort_in_tree_order(list);
}

VEXQ_TREE_FILTER_MODEL::VEXQ_TREE_FILTER_MODEL(QObject* parent) : VEXQ_TREE_MODEL(parent) {}

VEXQ_TREE_FILTER_MODEL::~VEXQ_TREE_FILTER_MODEL() = default;

void VEXQ_TREE_FILTER_MODEL::create_filter_model(int key_column) {
    VEXQ_CHECK(m_filter_model == NULL);
    m_filter_model = new VEXQ_TREE_FILTER_PROXY_MODEL(parent());
    m_filter_model->setSourceModel(this);
    m_filter_model->setFilterKeyColumn(key_column);
}

VEXQ_TREE_FILTER_PROXY_MODEL* VEXQ_TREE_FILTER_MODEL::get_filter_model() const {
    return m_filter_model;
}

void VEXQ_TREE_FILTER_MODEL::set_filter_model(VEXQ_TREE_FILTER_PROXY_MODEL* filter_model) {
    m_filter_model = filter_model;
}

void VEXQ_TREE_FILTER_MODEL::insert_filter_column(int column) {
    if (m_filter_model) {
        m_filter_model->insert_filter_column(column);
    }
}

void VEXQ_TREE_FILTER_MODEL::clear_filter_column_list() {
    if (m_filter_model) {
        m_filter_model->clear_filter_column_list();
    }
}

void VEXQ_TREE_FILTER_MODEL::set_include_child(bool include) {
    if (m_filter_model) {
        m_filter_model->set_include_child(include);
    }
}

void VEXQ_TREE_FILTER_MODEL::set_include_invisible_root_child(bool include) {
    if (m_filter_model) {
        m_filter_model->set_include_invisible_root_child(include);
    }
}

QModelIndex VEXQ_TREE_FILTER_MODEL::get_index_from_item(QStandardItem* item) const {
    return map_index_from_source(indexFromItem(item));
}

QStandardItem* VEXQ_TREE_FILTER_MODEL::get_item_from_index(QModelIndex index) const {
    return itemFromIndex(map_index_to_source(index));
}

bool VEXQ_TREE_FILTER_MODEL::has_children(QModelIndex index) const {
    return m_filter_model ? m_filter_model->hasChildren(index) : hasChildren(index);
}

QModelIndex VEXQ_TREE_FILTER_MODEL::map_index_from_source(QModelIndex index) const {
    return m_filter_model ? m_filter_model->mapFromSource(index) : index;
}

QModelIndex VEXQ_TREE_FILTER_MODEL::map_index_to_source(QModelIndex index) const {
    return m_filter_model ? m_filter_model->mapToSource(index) : index;
}

bool VEXQ_TREE_FILTER_MODEL::match_filter_index_from_model_source(QModelIndex source_index) const {
    return !m_filter_model || map_index_from_source(source_index).isValid();
}
