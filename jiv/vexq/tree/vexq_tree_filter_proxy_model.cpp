#include "jiv/vexq/tree/vexq_tree_filter_proxy_model.h"

#include <QSet>
#include <utility>

namespace {

// Shared by all proxies; see get_search_result_count(). The base judges a row once for each row above it that it
// judges, to learn whether the row keeps those, and once for its own place: a row counts the first time only.
unsigned int s_search_result_count = 0;
QSet<QModelIndex> s_counted_rows;

void start_count() {
    s_search_result_count = 0;
    s_counted_rows.clear();
}

void count(const QModelIndex& row) {
    if (!s_counted_rows.contains(row)) {
        s_counted_rows.insert(row);
        ++s_search_result_count;
    }
}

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
    // The base keeps a row when a descendant is kept, and after a change judges the changed rows and their
    // ancestors again.
    setRecursiveFilteringEnabled(true);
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
    start_count();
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
        count(sourceModel()->index(source_row, 0, source_parent));
        return true;
    }
    // A row with a match below it is the base's to find, unless an owner has turned that off.
    return (m_include_child && is_within_match(source_parent)) ||
           (!isRecursiveFilteringEnabled() && children_is_accepted(source_row, source_parent));
}

// The base maps the rows below every parent that it is asked about, shown or not. After an insertion below a hidden
// row it judges again only the highest row that comes to be shown, and what it had mapped below keeps the state
// of before: a row looked up below a hidden one stays hidden when a match is added beside it. So rows are looked up
// from the top, and not below a row that is hidden.
QModelIndex VEXQ_TREE_FILTER_PROXY_MODEL::mapFromSource(const QModelIndex& source_index) const {
    QModelIndexList ancestors;
    for (QModelIndex ancestor = source_index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        ancestors.prepend(ancestor.siblingAtColumn(0));
    }
    for (const QModelIndex& ancestor : std::as_const(ancestors)) {
        if (!QSortFilterProxyModel::mapFromSource(ancestor).isValid()) {
            return {};
        }
    }
    return QSortFilterProxyModel::mapFromSource(source_index);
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

void VEXQ_TREE_FILTER_PROXY_MODEL::watch_source_model() {
    disconnect(m_source_connection);
    if (const QAbstractItemModel* source = sourceModel()) {
        m_source_connection = connect(source, &QAbstractItemModel::dataChanged, this,
                                      &VEXQ_TREE_FILTER_PROXY_MODEL::rejudge_after_change);
    }
}

// After a change the base judges again the changed rows and their ancestors, but not the rows below them, which are
// kept for a match above them: when a changed row may decide for rows below it, the whole tree is judged again. So is
// it when only the texts of the filter columns changed, for which the base judges no ancestor. Insertions and removals
// the base judges whole: new rows are judged with their ancestors, and the rows below them when first asked for.
void VEXQ_TREE_FILTER_PROXY_MODEL::rejudge_after_change(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                                        const QVector<int>& roles) {
    if (!dynamicSortFilter() || filterRegularExpression().pattern().isEmpty() || !top_left.isValid()) {
        return;
    }
    const bool key_role = roles.isEmpty() || roles.contains(filterRole());
    const bool column_role = !m_filter_columns.isEmpty() && (roles.isEmpty() || roles.contains(Qt::DisplayRole));
    if (!key_role && !column_role) {
        return;  // a check mark, a colour: nothing that is searched
    }
    if (!key_role) {
        invalidateFilter();
        return;
    }
    if (!m_include_child || is_within_match(top_left.parent())) {
        return;  // below a match every row stays, whatever the changed rows say
    }
    for (int row = top_left.row(); row <= bottom_right.row(); ++row) {
        if (may_decide_below(row, top_left.parent())) {
            invalidateFilter();
            return;
        }
    }
}

// Whether a change of the row may have changed what is kept below it: when it matches now, or when it is shown with
// all the rows below it, as it would be had it matched before. A row that is hidden now has nothing shown below it.
bool VEXQ_TREE_FILTER_PROXY_MODEL::may_decide_below(int source_row, const QModelIndex& source_parent) const {
    const QAbstractItemModel& source = *sourceModel();
    const QModelIndex index = source.index(source_row, 0, source_parent);
    if (!source.hasChildren(index)) {
        return false;
    }
    if (filter_accepts_row_itself(source_row, source_parent)) {
        return true;
    }
    const QModelIndex shown = mapFromSource(index);
    return shown.isValid() && rowCount(shown) == source.rowCount(index);
}

// Whether the row or one of its ancestors matches.
bool VEXQ_TREE_FILTER_PROXY_MODEL::is_within_match(const QModelIndex& source_index) const {
    if (!source_index.isValid()) {
        return false;
    }
    const QModelIndex parent = source_index.parent();
    return filter_accepts_row_itself(source_index.row(), parent) || is_within_match(parent);
}
