#include "jiv/vexq/grid/vexq_grid_table_proxy_model.h"

#include <optional>
#include <vector>

#include "jiv/vexq/internal/vexq_text_key.h"

namespace {

VEXQ_TEXT_KEY key_of(const QModelIndex& index) {
    return VEXQ_TEXT_KEY(index.data().toString().toLower());
}

}  // namespace

// The keys of the top-level cells of one column, each made when a comparison first needs it. A cell of another column
// or below the top level, as a derived proxy may compare, is read afresh each time.
class VEXQ_SORT_KEYS {
public:
    explicit VEXQ_SORT_KEYS(int rows) : m_keys(rows) {}

    int compare(const QModelIndex& left, const QModelIndex& right) {
        if (m_column < 0) {
            m_column = left.column();
        }
        std::optional<VEXQ_TEXT_KEY> left_key;
        std::optional<VEXQ_TEXT_KEY> right_key;
        return find(left, left_key).compare(find(right, right_key));
    }

private:
    const VEXQ_TEXT_KEY& find(const QModelIndex& index, std::optional<VEXQ_TEXT_KEY>& spare) {
        if (index.column() != m_column || index.parent().isValid() || index.row() >= std::ssize(m_keys)) {
            return spare.emplace(key_of(index));
        }
        std::optional<VEXQ_TEXT_KEY>& key = m_keys[index.row()];
        if (!key.has_value()) {
            key.emplace(key_of(index));
        }
        return *key;
    }

    std::vector<std::optional<VEXQ_TEXT_KEY>> m_keys;  // by source row
    int m_column = -1;
};

VEXQ_GRID_TABLE_PROXY_MODEL::VEXQ_GRID_TABLE_PROXY_MODEL(QObject* parent) : QSortFilterProxyModel(parent) {}

VEXQ_GRID_TABLE_PROXY_MODEL::~VEXQ_GRID_TABLE_PROXY_MODEL() = default;

void VEXQ_GRID_TABLE_PROXY_MODEL::sort(int column, Qt::SortOrder order) {
    // Nothing changes the cells while the sort runs. A later sort of Qt's own, after a change, compares pairs.
    m_sort_keys = std::make_unique<VEXQ_SORT_KEYS>(sourceModel() != nullptr ? sourceModel()->rowCount() : 0);
    QSortFilterProxyModel::sort(column, order);
    m_sort_keys.reset();
}

QVariant VEXQ_GRID_TABLE_PROXY_MODEL::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        return section + 1;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool VEXQ_GRID_TABLE_PROXY_MODEL::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (m_sort_keys != nullptr) {
        return m_sort_keys->compare(left, right) < 0;
    }
    return key_of(left).compare(key_of(right)) < 0;
}
