#pragma once

#include <QSortFilterProxyModel>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class VEXQ_SORT_KEYS;

// Sorts a table by its display texts, ignoring case and ordering numbers by value, and numbers the rows from 1 as
// they stand.
class VEXQ_EXPORT VEXQ_GRID_TABLE_PROXY_MODEL : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit VEXQ_GRID_TABLE_PROXY_MODEL(QObject* parent = nullptr);
    ~VEXQ_GRID_TABLE_PROXY_MODEL() override;

    // Reads each cell of the column once for the whole sort; the order is that of lessThan.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::unique_ptr<VEXQ_SORT_KEYS> m_sort_keys;  // while sort() runs
};
