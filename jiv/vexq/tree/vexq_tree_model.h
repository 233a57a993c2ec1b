#pragma once

#include <QPointer>
#include <QStandardItemModel>

#include "jiv/vexq/vexq_export.h"

class VEXQ_TREE_FILTER_PROXY_MODEL;

// Whether `a` comes before `b` in a fully expanded tree. Both must be valid indexes of one model. It is also true for
// equal indexes, so never hand it to a standard sort: use VEXQ_TREE_MODEL::sort_index_list_by_positions.
VEXQ_EXPORT bool vexq_tree_order_indexes(const QModelIndex& a, const QModelIndex& b);

// A standard item model that can be walked depth first, whatever a view has collapsed.
//
//     for (QModelIndex at = model.index(0, 0); at.isValid(); at = model.get_next(at)) ...
class VEXQ_EXPORT VEXQ_TREE_MODEL : public QStandardItemModel {
    Q_OBJECT

public:
    explicit VEXQ_TREE_MODEL(QObject* parent = nullptr);
    ~VEXQ_TREE_MODEL() override;

    // 0 at the top level; -1 for the root and for what is no item.
    int get_level(const QModelIndex& index) const;
    int get_level(const QStandardItem* item) const;

    // Each gives an invalid index where there is nothing further.
    QModelIndex get_next(const QModelIndex& index) const;
    QModelIndex get_prev(const QModelIndex& index) const;
    QModelIndex get_next_sibling(const QModelIndex& index) const;
    QModelIndex get_prev_sibling(const QModelIndex& index) const;

    // The bottom-most item of the subtree; of the whole tree for an invalid index.
    QModelIndex get_last(const QModelIndex& index) const;

    // The number of descendants; of all items for null. A row without an item in column 0 is an internal error.
    int get_total_count(QStandardItem* item) const;

    QList<QModelIndex> get_persistent_index_list() const;

    // Invalid indexes first, then tree order; cells of one row keep their order. The valid ones must share a model.
    void sort_index_list_by_positions(QList<QModelIndex>& list) const;
};

// A tree model with an optional filter proxy: the view shows the proxy while the owner works with items.
// Without a proxy, indexes map to themselves and the filter options are ignored.
class VEXQ_EXPORT VEXQ_TREE_FILTER_MODEL : public VEXQ_TREE_MODEL {
    Q_OBJECT

public:
    explicit VEXQ_TREE_FILTER_MODEL(QObject* parent = nullptr);
    ~VEXQ_TREE_FILTER_MODEL() override;

    // The proxy belongs to this model's parent; if there is none, to the caller. A second one is an internal error.
    void create_filter_model(int key_column);
    VEXQ_TREE_FILTER_PROXY_MODEL* get_filter_model() const;

    // Changes no ownership.
    void set_filter_model(VEXQ_TREE_FILTER_PROXY_MODEL* filter_model);

    void insert_filter_column(int column);
    void clear_filter_column_list();
    void set_include_child(bool include);
    void set_include_invisible_root_child(bool include);

    // These give and take indexes of the proxy.
    QModelIndex get_index_from_item(QStandardItem* item) const;
    QStandardItem* get_item_from_index(QModelIndex index) const;
    bool has_children(QModelIndex index) const;

    QModelIndex map_index_from_source(QModelIndex index) const;
    QModelIndex map_index_to_source(QModelIndex index) const;

    // Whether the filter keeps the row.
    bool match_filter_index_from_model_source(QModelIndex source_index) const;

private:
    QPointer<VEXQ_TREE_FILTER_PROXY_MODEL> m_filter_model;
};
