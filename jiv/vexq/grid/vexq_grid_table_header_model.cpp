#include "jiv/vexq/grid/vexq_grid_table_header_model.h"

#include <QStandardItem>

#include "jiv/vexq/internal/vexq_check.h"

namespace {

QStandardItem* item_of(const QModelIndex& index) {
    return static_cast<QStandardItem*>(index.internalPointer());
}

}  // namespace

VEXQ_GRID_TABLE_HEADER_MODEL::VEXQ_GRID_TABLE_HEADER_MODEL(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent),
      m_row_count(rows),
      m_column_count(columns),
      m_root_item(std::make_unique<QStandardItem>(rows, columns)) {}

VEXQ_GRID_TABLE_HEADER_MODEL::~VEXQ_GRID_TABLE_HEADER_MODEL() = default;

QModelIndex VEXQ_GRID_TABLE_HEADER_MODEL::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    QStandardItem* owner = parent.isValid() ? item_of(parent) : m_root_item.get();
    if (owner->child(row, column) == nullptr) {
        owner->setChild(row, column, new QStandardItem);
    }
    return createIndex(row, column, owner->child(row, column));
}

int VEXQ_GRID_TABLE_HEADER_MODEL::rowCount(const QModelIndex& /*parent*/) const {
    return m_row_count;
}

int VEXQ_GRID_TABLE_HEADER_MODEL::columnCount(const QModelIndex& /*parent*/) const {
    return m_column_count;
}

QVariant VEXQ_GRID_TABLE_HEADER_MODEL::data(const QModelIndex& index, int role) const {
    return index.model() == this ? item_of(index)->data(role) : QVariant();
}

bool VEXQ_GRID_TABLE_HEADER_MODEL::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) {
        return false;
    }
    QStandardItem* item = index.model() == this ? item_of(index) : nullptr;
    VEXQ_CHECK(item);
    if (role != VEXQ_GRID_COLUMN_SPAN_ROLE && role != VEXQ_GRID_ROW_SPAN_ROLE) {
        item->setData(value, role);
        return true;
    }
    const int room = role == VEXQ_GRID_ROW_SPAN_ROLE ? m_row_count - index.row() : m_column_count - index.column();
    if (const int span = qMin(room, value.toInt()); span >= 1) {
        item->setData(span, role);
    }
    return true;
}
