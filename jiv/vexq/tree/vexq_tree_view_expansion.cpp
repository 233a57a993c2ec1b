// The tree view's memory of which items were expanded.
#include <QStandardItemModel>

#include "jiv/vexq/tree/vexq_tree_view.h"

namespace {

constexpr const char* PATH_SEPARATOR = "||";

}  // namespace

const QStandardItemModel* VEXQ_TREE_VIEW::standard_model() const {
    return qobject_cast<const QStandardItemModel*>(&required_model());
}

QString VEXQ_TREE_VIEW::get_path(QModelIndex index) {
    const QStandardItemModel* items = standard_model();
    return items != nullptr ? get_path(items->itemFromIndex(index)) : index.data().toString();
}

QString VEXQ_TREE_VIEW::get_path(QStandardItem* item) {
    if (standard_model() == nullptr) {
        return {};
    }
    QStringList texts;
    for (; item != nullptr; item = item->parent()) {
        texts.prepend(item->text());
    }
    return texts.join(PATH_SEPARATOR);
}

void VEXQ_TREE_VIEW::save_expandable_state(bool clear) {
    save_expandable_state(QModelIndex(), clear);
}

void VEXQ_TREE_VIEW::save_expandable_state(const QModelIndex& index, bool clear) {
    if (clear) {
        m_expanded_by_path.clear();
    }
    const QStandardItemModel* items = standard_model();
    if (items == nullptr || !index.isValid()) {
        for (const QModelIndex& child : children_of(index)) {
            save_expandable_state(nullptr, child, false);
        }
    } else if (QStandardItem* item = items->itemFromIndex(index)) {
        save_expandable_state(item, false);
    }
}

void VEXQ_TREE_VIEW::save_expandable_state(QStandardItem* item, bool flag) {
    save_expandable_state(item, QModelIndex(), flag);
}

void VEXQ_TREE_VIEW::save_expandable_state(QStandardItem* item, QModelIndex index, bool flag) {
    if (const QStandardItemModel* items = standard_model(); items != nullptr && item != nullptr) {
        index = items->indexFromItem(item);
    }
    if (index.isValid()) {
        m_expanded_by_path[get_path(index)] = !model()->hasChildren(index) || isExpanded(index);
    }
    for (const QModelIndex& child : children_of(index)) {
        save_expandable_state(nullptr, child, flag);
    }
}

bool VEXQ_TREE_VIEW::restore_expandable_state() {
    return restore_expandable_state(QModelIndex()) && model()->rowCount() > 0;
}

bool VEXQ_TREE_VIEW::restore_expandable_state(const QModelIndex& index) {
    if (!index.isValid()) {
        for (const QModelIndex& child : children_of(index)) {
            restore_expandable_state(child);
        }
    } else if (const QStandardItemModel* items = standard_model()) {
        restore_expandable_state(items->itemFromIndex(index));
    } else {
        setExpanded(index, was_item_expanded_previously(index));
    }
    return !m_expanded_by_path.isEmpty();
}

void VEXQ_TREE_VIEW::restore_expandable_state(QStandardItem* item) {
    if (item == nullptr) {
        return;
    }
    setExpanded(item->index(), m_expanded_by_path.value(get_path(item)));
    for (int row = 0; row < item->rowCount(); ++row) {
        restore_expandable_state(item->child(row));
    }
}

bool VEXQ_TREE_VIEW::was_item_expanded_previously(const QModelIndex& index) {
    const QString path = get_path(index);
    return index.isValid() && m_expanded_by_path.value(path);
}
