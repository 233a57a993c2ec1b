#include "jiv/vexq/grid/vexq_grid_table_proxy_model.h"

#include "jiv/vexq/app/vexq_global.h"

VEXQ_GRID_TABLE_PROXY_MODEL::VEXQ_GRID_TABLE_PROXY_MODEL(QObject* parent) : QSortFilterProxyModel(parent) {}

VEXQ_GRID_TABLE_PROXY_MODEL::~VEXQ_GRID_TABLE_PROXY_MODEL() = default;

QVariant VEXQ_GRID_TABLE_PROXY_MODEL::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        return section + 1;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool VEXQ_GRID_TABLE_PROXY_MODEL::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return vexq_string_cmp(left.data().toString().toLower(), right.data().toString().toLower()) < 0;
}
