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
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { m_rows_shown = true; });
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
// its descendants, so after a rename, an addition, a removal or a move those are judged again as well.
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
        connect(source, &QAbstractItemModel::rowsInserted, this, &SELF::refilter_after_insertion),
        connect(source, &QAbstractItemModel::rowsRemoved, this, &SELF::refilter_after_removal),
        connect(source, &QAbstractItemModel::rowsMoved, this, &SELF::refilter_after_move),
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
    if (!searched_role || !searched_column || !filtering()) {
        return;
    }
    const QModelIndex parent = top_left.parent();
    if (rejudge_ancestors(parent)) {
        rejudge_descendants(parent, top_left.row(), bottom_right.row());
    }
}

void VEXQ_TREE_FILTER_PROXY_MODEL::refilter_after_insertion(const QModelIndex& parent, int /*first*/, int /*last*/) {
    // The new rows were judged by the base, and the rows below them are judged when they are first asked for.
    if (filtering()) {
        rejudge_ancestors(parent);
    }
}

void VEXQ_TREE_FILTER_PROXY_MODEL::refilter_after_removal(const QModelIndex& parent, int /*first*/, int /*last*/) {
    if (filtering()) {
        rejudge_ancestors(parent);
    }
}

void VEXQ_TREE_FILTER_PROXY_MODEL::refilter_after_move(const QModelIndex& parent, int first, int last,
                                                       const QModelIndex& destination, int row) {
    if (!filtering() || !rejudge_ancestors(parent) || !rejudge_ancestors(destination)) {
        return;
    }
    // The moved rows have new ancestors, so what is kept below them may change too. Moved down within their parent,
    // they end above the row they were put before.
    const int count = last - first + 1;
    const int now_first = parent == destination && row > last ? row - count : row;
    rejudge_descendants(destination, now_first, now_first + count - 1);
}

bool VEXQ_TREE_FILTER_PROXY_MODEL::filtering() const {
    // Without a pattern every row stays, whatever changed.
    return !filterRegularExpression().pattern().isEmpty();
}

bool VEXQ_TREE_FILTER_PROXY_MODEL::rejudge(const QModelIndex& first, const QModelIndex& last) {
    // The base's own handler of a change judges the given rows again and shows or hides them; only this proxy hears
    // of it, not the other users of the source.
    if (QMetaObject::invokeMethod(this, "_q_sourceDataChanged", Qt::DirectConnection, Q_ARG(QModelIndex, first),
                                  Q_ARG(QModelIndex, last), Q_ARG(QVector<int>, QVector<int>()))) {
        return true;
    }
    invalidateFilter();  // a base without that handler: judge the whole tree
    return false;
}

// Judges the row and its ancestors again, the nearest first, as what is below each of them has changed: a row hidden
// now hides a subtree already judged.
bool VEXQ_TREE_FILTER_PROXY_MODEL::rejudge_ancestors(const QModelIndex& source_parent) {
    QModelIndexList ancestors;
    for (QModelIndex ancestor = source_parent; ancestor.isValid(); ancestor = ancestor.parent()) {
        ancestors.append(ancestor.siblingAtColumn(0));
    }
    m_rows_shown = false;
    for (const QModelIndex& ancestor : std::as_const(ancestors)) {
        if (!rejudge(ancestor, ancestor)) {
            return false;
        }
    }
    if (!m_rows_shown) {
        return true;
    }
    // An ancestor that was hidden is shown now. The base kept the rows below it as they were while it was hidden,
    // and judged nothing below it since, so they are judged again from the top.
    for (auto ancestor = ancestors.crbegin(); ancestor != ancestors.crend(); ++ancestor) {
        if (!rejudge(*ancestor, *ancestor)) {
            return false;
        }
    }
    return true;
}

// Judges again the descendants of the given rows that are shown, since a row below a match is kept for that match.
void VEXQ_TREE_FILTER_PROXY_MODEL::rejudge_descendants(const QModelIndex& source_parent, int first, int last) {
    if (!m_include_child) {
        return;
    }
    const QAbstractItemModel* source = sourceModel();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = source->index(row, 0, source_parent);
        const int children = source->rowCount(index);
        // A hidden row hides all below it, and those are judged afresh once it is shown again.
        if (children == 0 || !mapFromSource(index).isValid()) {
            continue;
        }
        if (!rejudge(source->index(0, 0, index), source->index(children - 1, 0, index))) {
            return;
        }
        rejudge_descendants(index, 0, children - 1);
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
