#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"

#include <algorithm>
#include <utility>

namespace {

// Shared by all proxies; see get_search_result_count().
unsigned int s_search_result_count = 0;

// Unlike QRegularExpression::escape, this leaves white space as it is.
QString escaped(QString text) {
    return text.replace(QRegularExpression(R"(([.^$|()\[\]{}*+?\\]))"), R"(\\1)");
}

QString pattern_of_all_words(const QStringList& words) {
    if (words.size() < 2) {
        return words.value(0);
    }
    QString pattern = "^";
    for (const QString& word : words) {
        pattern += QStringLiteral("(?=.*%1)").arg(word);
    }
    return pattern;
}

QString pattern_of(const QString& keyword) {
    if (keyword.startsWith('"') && keyword.endsWith('"')) {
        return escaped(keyword.mid(1, keyword.size() - 2));
    }
    if (keyword.contains('*')) {
        return escaped(keyword).replace("\\*", ".*");
    }
    const QRegularExpression white_space("\\s+");
    if (keyword.contains(white_space)) {
        return pattern_of_all_words(escaped(keyword).split(white_space, Qt::SkipEmptyParts));
    }
    return keyword;
}

}  // namespace

VEXQ_TREE_FILTER_PROXY_MODEL::VEXQ_TREE_FILTER_PROXY_MODEL(QObject* parent) : QSortFilterProxyModel(parent) {
    // Emitted once the base has connected its own handlers, so that ours come after them.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &VEXQ_TREE_FILTER_PROXY_MODEL::watch_source_model);
}

VEXQ_TREE_FILTER_PROXY_MODEL::~VEXQ_TREE_FILTER_PROXY_MODEL() = default;

void VEXQ_TREE_FILTER_PROXY_MODEL::set_include_child(bool include) {
    m_include_child = include;
}

void VEXQ_TREE_FILTER_PROXY_MODEL::set_include_invisible_root_child(bool include) {
    m_include_invisible_root_child = include;
}

void VEXQ_TREE_FILTER_PROXY_MODEL::insert_filter_column(int column) {
    m_filter_columns.append(column);
}

void VEXQ_TREE_FILTER_PROXY_MODEL::clear_filter_column_list() {
    m_filter_columns.clear();
}

unsigned int VEXQ_TREE_FILTER_PROXY_MODEL::get_search_result_count() const {
    return s_search_result_count;
}

void VEXQ_TREE_FILTER_PROXY_MODEL::start_filter(const QString& keyword, bool match_case, bool filter) {
    Q_EMIT filter_start();
    regexp_filter(keyword, match_case, filter);
}

void VEXQ_TREE_FILTER_PROXY_MODEL::regexp_filter(const QString& keyword, bool /*match_case*/, bool filter) {
    const QRegularExpression expression = process_keyword_expression(keyword.trimmed());
    s_search_result_count = 0;
    setFilterRegularExpression(filter ? expression : QRegularExpression());
    if (filter) {
        Q_EMIT filter_content(expression);
    } else {
        Q_EMIT search_content(expression);
    }
    if (expression.pattern().isEmpty()) {
        Q_EMIT filter_cancel();
    } else {
        Q_EMIT filter_done();
    }
}

QRegularExpression VEXQ_TREE_FILTER_PROXY_MODEL::process_keyword_expression(QString keyword) {
    return QRegularExpression(pattern_of(keyword), QRegularExpression::CaseInsensitiveOption);
}

bool VEXQ_TREE_FILTER_PROXY_MODEL::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const {
    if (filter_accepts_row_itself(source_row, source_parent) ||
        (m_include_invisible_root_child && !source_parent.isValid())) {
        ++s_search_result_count;
        return true;
    }
    return (m_include_child && is_within_match(source_parent)) || children_is_accepted(source_row, source_parent);
}

bool VEXQ_TREE_FILTER_PROXY_MODEL::filter_accepts_row_itself(int source_row, const QModelIndex& source_parent) const {
    const QRegularExpression expression = filterRegularExpression();
    if (!expression.isValid()) {
        return false;  // as Qt would find, but with a warning for every row
    }
    if (QSortFilterProxyModel::filterAcceptsRow(source_row, source_parent)) {
        return true;
    }
    QString joined;
    for (const int column : m_filter_columns) {
        joined += sourceModel()->index(source_row, column, source_parent).data().toString() + ' ';
    }
    return !m_filter_columns.isEmpty() && joined.contains(expression);
}

bool VEXQ_TREE_FILTER_PROXY_MODEL::children_is_accepted(int source_row, const QModelIndex& source_parent) const {
    const QModelIndex index = sourceModel()->index(source_row, 0, source_parent);
    const int children = index.isValid() ? sourceModel()->rowCount(index) : 0;
    for (int row = 0; row < children; ++row) {
        if (filter_accepts_row_itself(row, index) || children_is_accepted(row, index)) {
            return true;
        }
    }
    return false;
}

// The base judges again only the rows that changed. But whether a row is kept also depends on its ancestors and on
// its descendants, so a rename, an addition or a removal must be judged for the whole tree.
void VEXQ_TREE_FILTER_PROXY_MODEL::watch_source_model() {
    for (const QMetaObject::Connection& connection : std::as_const(m_source_connections)) {
        disconnect(connection);
    }
    m_source_connections.clear();
    const QAbstractItemModel* source = sourceModel();
    if (source == nullptr) {
        return;
    }
    using SELF = VEXQ_TREE_FILTER_PROXY_MODEL;
    m_source_connections = {
        connect(source, &QAbstractItemModel::dataChanged, this, &SELF::refilter_after_change),
        connect(source, &QAbstractItemModel::rowsInserted, this, &SELF::refilter),
        connect(source, &QAbstractItemModel::rowsRemoved, this, &SELF::refilter),
        connect(source, &QAbstractItemModel::rowsMoved, this, &SELF::refilter),
    };
}

void VEXQ_TREE_FILTER_PROXY_MODEL::refilter_after_change(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                                         const QVector<int>& roles) {
    // A change of what is not searched, such as a check mark or a colour, keeps the tree as it is.
    const bool searched_role = roles.isEmpty() || roles.contains(filterRole()) ||
                               (!m_filter_columns.isEmpty() && roles.contains(Qt::DisplayRole));
    const auto within = [&](int column) { return column >= top_left.column() && column <= bottom_right.column(); };
    const bool searched_column = filterKeyColumn() < 0 || within(filterKeyColumn()) ||
                                 std::any_of(m_filter_columns.begin(), m_filter_columns.end(), within);
    if (searched_role && searched_column) {
        refilter();
    }
}

void VEXQ_TREE_FILTER_PROXY_MODEL::refilter() {
    // Without a pattern every row stays, whatever changed.
    if (!filterRegularExpression().pattern().isEmpty()) {
        invalidateFilter();
    }
}

// Whether the row or one of its ancestors matches.
bool VEXQ_TREE_FILTER_PROXY_MODEL::is_within_match(const QModelIndex& source_index) const {
    if (!source_index.isValid()) {
        return false;
    }
    const QModelIndex parent = source_index.parent();
    return filter_accepts_row_itself(source_index.row(), parent) || is_within_match(parent);
}
