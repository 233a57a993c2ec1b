#pragma once

#include <QComboBox>
#include <QMap>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class QStandardItem;
class QStandardItemModel;

// An editable combo box of checkable items. Its edit field lists the selection as terms: the texts of items checked
// by hand, and typed wildcard patterns such as "clk*". Typing checks exactly what the terms match: a name checked by
// hand that still stands in the field checks its item alone, blanks and brackets in it as they are ("data[1]"), and
// every other part is a pattern (case matters, and no wildcard matches "/"). Checking or unchecking an item rewrites
// the field.
class VEXQ_EXPORT VEXQ_CHECKLIST : public QComboBox {
    Q_OBJECT

public:
    // With `select_all`, row 0 is the item "Select all", row 1 a separator, and the items start at row 2.
    explicit VEXQ_CHECKLIST(QWidget* parent = nullptr, bool select_all = false);
    ~VEXQ_CHECKLIST() override;

    // Adds an unchecked item.
    void addItem(const QString& text);

    // Adds checked items, which the edit field and "Select all" leave out until they are checked anew.
    void addItems(const QStringList& texts);

    // Removes the rows from row 2 on, or else all of them. The terms are kept.
    void clear(bool keep_select_all);

    // Both concern the "Select all" item: false, and nothing, without one.
    bool check_all_checkbox_is_checked() const;
    void check_all_items();

    // What stands between the terms; a blank by default.
    QString get_string_separator() const;
    void set_string_separator(const QString& separator);

    // Acts as if the text had been typed.
    void set_text(const QString& text);

    // Both act like a click in the list. Only what the user types and what set_text sets is applied to the
    // selection; whatever else writes the edit field, such as the combo box with the text of its current row, is
    // undone.
    void update_item_check_state(const QString& text, Qt::CheckState state);
    void update_item_check_state_by_index(int row, Qt::CheckState state);

protected:
    // Bring the check marks, and the edit field, into line with the terms.
    void update_checkboxes();
    void update_text();

protected Q_SLOTS:
    void on_item_pressed(const QModelIndex& index);
    void on_lineEdit_changed(const QString& text);
    void on_checkbox_changed(QStandardItem* item);
    void update_check_all_state();

private:
    int first_item_row() const;
    QStandardItem* append_item(const QString& text, Qt::CheckState state);
    void set_all_items(Qt::CheckState state);
    void record_item(const QStandardItem& item);
    void select_by_name(const QString& text);
    void select_by_pattern(const QString& pattern);
    void select_typed(const QString& text);
    void deselect(const QString& text);

    std::unique_ptr<QStandardItemModel> m_item_model;
    QMap<QString, QString> m_term_of_item;  // of every checked item
    QMap<QString, QStringList> m_items_of_term;
    QString m_separator = QStringLiteral(" ");
    QStandardItem* m_select_all_item = nullptr;
    bool m_item_pressed = false;
    bool m_text_restored = false;
    QString m_summary_text;  // what update_text wrote last
    QString m_field_text;    // what the edit field shows of the selection: typed, set or written by update_text

    // Set while the checklist makes the change itself.
    bool m_is_writing_text = false;
    bool m_is_writing_marks = false;
};
