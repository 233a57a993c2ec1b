#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class QStandardItem;

// The number of model columns and rows that a cell covers, counted from itself.
inline constexpr int VEXQ_GRID_COLUMN_SPAN_ROLE = Qt::UserRole + 1;
inline constexpr int VEXQ_GRID_ROW_SPAN_ROLE = Qt::UserRole + 2;

// The top-left cell of the span that covers a cell, as a QModelIndex.
inline constexpr int VEXQ_GRID_ANCHOR_INDEX_ROLE = Qt::UserRole + 3;

// The QSize saved as a cell's default. Its present size is Qt::SizeHintRole.
inline constexpr int VEXQ_GRID_DEFAULT_SIZE_ROLE = Qt::UserRole + 4;

// The cells of a VEXQ_GRID_TABLE_HEADER_VIEW, laid out as on the screen. Its shape never changes.
class VEXQ_EXPORT VEXQ_GRID_TABLE_HEADER_MODEL : public QAbstractTableModel {
    Q_OBJECT

public:
    VEXQ_GRID_TABLE_HEADER_MODEL(int rows, int columns, QObject* parent = nullptr);
    ~VEXQ_GRID_TABLE_HEADER_MODEL() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Cuts a span off at the model's edge and ignores one below 1. Emits no dataChanged.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int m_row_count;
    int m_column_count;
    std::unique_ptr<QStandardItem> m_root_item;
};
