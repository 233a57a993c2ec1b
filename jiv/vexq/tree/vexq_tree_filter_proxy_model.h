#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "jiv/vexq/vexq_export.h"

// Filters a tree so that every match stays reachable: a row is kept when it matches, or a descendant does, or (by
// default) an ancestor. When the source model changes what is searched, the changed rows are judged again with their
// ancestors and the shown rows below them, since a change of one row decides for those too. Letter case never matters.
// A keyword is read by the first rule that fits:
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

    // The matches met since the last keyword. All proxies of the process share the one counter.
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
    virtual bool children_is_accepted(int source_row, const QModelIndex& source_parent) const;
    QRegularExpression process_keyword_expression(QString keyword);

private:
    bool is_within_match(const QModelIndex& source_index) const;
    void watch_source_model();
    void refilter_after_change(const QModelIndex& top_left, const QModelIndex& bottom_right, const QVector<int>& roles);
    void refilter_after_insertion(const QModelIndex& parent, int first, int last);
    void refilter_after_removal(const QModelIndex& parent, int first, int last);
    void refilter_after_move(const QModelIndex& parent, int first, int last, const QModelIndex& destination, int row);
    bool filtering() const;
    bool rejudge(const QModelIndex& first, const QModelIndex& last);
    bool rejudge_ancestors(const QModelIndex& source_parent);
    void rejudge_descendants(const QModelIndex& source_parent, int first, int last);

    bool m_include_child = true;
    bool m_include_invisible_root_child = false;
    QList<int> m_filter_columns;
    QList<QMetaObject::Connection> m_source_connections;
    bool m_rows_shown = false;  // since it was last cleared: set by every row that this proxy shows anew
};
