#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "jiv/vexq/vexq_export.h"

// Filters a tree so that every match stays reachable: a row is kept when it matches, or a descendant does, or (by
// default) an ancestor. The base filters recursively: after a change of the source it judges the changed rows and
// their ancestors again; the proxy adds the rows below a match, and judges them again when a row above them changes.
// With the base's recursive filtering turned off, the proxy finds the matches below a row itself, and a change of
// the source leaves the rows above it as they were. Letter case never matters. A keyword is read by the first
// rule that fits:
//
//     "a b"    in double quotes: that very phrase
//     a*b      with a star: literal text, the star standing for anything
//     a b      with white space: every word, in any order
//     a.b      otherwise a regular expression; an invalid one matches nothing
class VEXQ_EXPORT VEXQ_TREE_FILTER_PROXY_MODEL : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit VEXQ_TREE_FILTER_PROXY_MODEL(QObject* parent = nullptr);
    ~VEXQ_TREE_FILTER_PROXY_MODEL() override;

    // The options and columns take effect with the next keyword.

    // Keeps the descendants of a match. On by default.
    void set_include_child(bool include);

    // Keeps every top-level row. Off by default.
    void set_include_invisible_root_child(bool include);

    // Besides the key column, the texts of these columns are searched as one, each followed by a blank.
    void insert_filter_column(int column);
    void clear_filter_column_list();

    // Invalid for a row that is hidden, or below one.
    QModelIndex mapFromSource(const QModelIndex& source_index) const override;

    // The rows met since the last keyword that match, or are kept as top-level rows, each counted once. Rows are met
    // as a view asks for them. All proxies of the process share the one counter.
    unsigned int get_search_result_count() const;

Q_SIGNALS:
    void filter_start();
    void filter_done();
    void filter_cancel();  // the keyword was empty
    void search_content(QRegularExpression regExp);
    void filter_content(QRegularExpression regExp);

public Q_SLOTS:
    // regexp_filter, announced by filter_start.
    void start_filter(const QString& keyword, bool match_case, bool filter);

    // With `filter` false every row stays and search_content tells the owner what to mark. `match_case` is ignored.
    void regexp_filter(const QString& keyword, bool match_case = true, bool filter = true);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    virtual bool filter_accepts_row_itself(int source_row, const QModelIndex& source_parent) const;

    // Whether a row below this one matches. The base's recursive filtering finds the same by judging the rows
    // below through filterAcceptsRow; the proxy calls this only while that is turned off.
    virtual bool children_is_accepted(int source_row, const QModelIndex& source_parent) const;
    QRegularExpression process_keyword_expression(QString keyword);

private:
    bool is_within_match(const QModelIndex& source_index) const;
    void watch_source_model();
    void rejudge_after_change(const QModelIndex& top_left, const QModelIndex& bottom_right, const QVector<int>& roles);
    bool may_decide_below(int source_row, const QModelIndex& source_parent) const;

    bool m_include_child = true;
    bool m_include_invisible_root_child = false;
    QList<int> m_filter_columns;
    QMetaObject::Connection m_source_connection;
};
