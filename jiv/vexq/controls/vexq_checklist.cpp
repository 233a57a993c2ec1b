#include "jiv/vexq/controls/vexq_checklist.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <algorithm>

#include "jiv/vexq/app/vexq_global.h"

namespace {

constexpr const char* SELECT_ALL = "Select all";
constexpr int SEPARATOR_ROW = 1;
constexpr int FIRST_ROW_BELOW_SELECT_ALL = 2;

// Over the closed list, the arrow keys and the wheel would make the next row current and choose it. A checklist's
// rows are marked in the open list, not chosen one at a time, so those keys do nothing and the wheel goes on to the
// widgets around, as over a widget that does not scroll.
class CLOSED_LIST_NAVIGATION_FILTER : public QObject {
public:
    explicit CLOSED_LIST_NAVIGATION_FILTER(QComboBox& list) : QObject(&list), m_list(list) {}

    // Asks for the list only for the events it takes: the combo box sends others, such as losing the focus, while
    // it is being destroyed.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            if (m_list.view()->isVisible()) {
                return false;
            }
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                               key->key() == Qt::Key_PageDown;
            // Alt with an arrow opens the list.
            return moves && !key->modifiers().testFlag(Qt::AltModifier) && !m_list.view()->isVisible();
        }
        return false;
    }

private:
    QComboBox& m_list;
};

}  // namespace

VEXQ_CHECKLIST::VEXQ_CHECKLIST(QWidget* parent, bool select_all)
    : QComboBox(parent), m_item_model(std::make_unique<QStandardItemModel>()) {
    setModel(m_item_model.get());
    setEditable(true);
    setInsertPolicy(NoInsert);

    // Otherwise the combo box writes its current item's text over the terms whenever that item's mark changes.
    disconnect(m_item_model.get(), SIGNAL(dataChanged(QModelIndex, QModelIndex)), this, nullptr);

    vexq_safe_connect(view(), SIGNAL(pressed(QModelIndex)), this, SLOT(on_item_pressed(QModelIndex)));
    vexq_safe_connect(m_item_model.get(), SIGNAL(itemChanged(QStandardItem*)), this,
                      SLOT(on_checkbox_changed(QStandardItem*)));
    vexq_safe_connect(lineEdit(), SIGNAL(textChanged(const QString&)), this, SLOT(on_lineEdit_changed(const QString&)));
    // The field tells the user's edits (typing, undo, a paste, its clear button) from the combo box's writes.
    connect(lineEdit(), &QLineEdit::textEdited, this, &VEXQ_CHECKLIST::select_typed);
    // The field holds patterns: completing one to an item's text would change what the user typed.
    setCompleter(nullptr);
    installEventFilter(new CLOSED_LIST_NAVIGATION_FILTER(*this));
    if (select_all) {
        m_select_all_item = append_item(SELECT_ALL, Qt::Unchecked);
        insertSeparator(SEPARATOR_ROW);
    }
}

VEXQ_CHECKLIST::~VEXQ_CHECKLIST() {
    m_is_writing_text = true;  // the combo box may empty the edit field when it loses its model
    m_item_model.reset();
}

// Items

int VEXQ_CHECKLIST::first_item_row() const {
    return m_select_all_item != nullptr ? FIRST_ROW_BELOW_SELECT_ALL : 0;
}

QStandardItem* VEXQ_CHECKLIST::append_item(const QString& text, Qt::CheckState state) {
    auto* item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(state);

    // A combo box makes its very first item current and shows its text, which must not count as typed.
    const QScopedValueRollback writing(m_is_writing_text, true);
    const QString shown = currentText();
    m_item_model->appendRow(item);
    if (count() == 1) {
        setCurrentIndex(-1);
        setEditText(shown);
    }
    return item;
}

void VEXQ_CHECKLIST::addItem(const QString& text) {
    append_item(text, Qt::Unchecked);
    setCurrentIndex(-1);
}

void VEXQ_CHECKLIST::addItems(const QStringList& texts) {
    setCurrentIndex(-1);  // first, because emptying the edit field unchecks everything
    for (const QString& text : texts) {
        append_item(text, Qt::Checked);
    }
}

void VEXQ_CHECKLIST::clear(bool keep_select_all) {
    m_item_pressed = false;
    const QScopedValueRollback writing(m_is_writing_text, true);
    if (keep_select_all) {
        m_item_model->removeRows(FIRST_ROW_BELOW_SELECT_ALL, count() - FIRST_ROW_BELOW_SELECT_ALL);
    } else {
        m_select_all_item = nullptr;
        QComboBox::clear();
    }
}

// Check marks

bool VEXQ_CHECKLIST::check_all_checkbox_is_checked() const {
    return m_select_all_item != nullptr && m_select_all_item->checkState() == Qt::Checked;
}

void VEXQ_CHECKLIST::check_all_items() {
    if (m_select_all_item != nullptr) {
        m_select_all_item->setCheckState(Qt::Checked);
    }
}

void VEXQ_CHECKLIST::update_item_check_state(const QString& text, Qt::CheckState state) {
    update_item_check_state_by_index(findText(text), state);
}

void VEXQ_CHECKLIST::update_item_check_state_by_index(int row, Qt::CheckState state) {
    QStandardItem* item = m_item_model->item(row);
    if (item != nullptr) {
        item->setCheckState(state);
    }
    m_item_pressed = true;
}

void VEXQ_CHECKLIST::on_item_pressed(const QModelIndex& index) {
    const bool was_checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    update_item_check_state_by_index(index.row(), was_checked ? Qt::Unchecked : Qt::Checked);
    m_text_restored = false;
}

void VEXQ_CHECKLIST::on_checkbox_changed(QStandardItem* item) {
    if (m_is_writing_marks) {
        return;
    }
    if (item->text() != SELECT_ALL) {
        record_item(*item);
        update_check_all_state();
        update_text();
    } else if (item->checkState() != Qt::PartiallyChecked) {
        set_all_items(item->checkState());
    }
}

// Rewrites the edit field once, not for every item.
void VEXQ_CHECKLIST::set_all_items(Qt::CheckState state) {
    if (state == Qt::Unchecked) {
        m_term_of_item.clear();
        m_items_of_term.clear();
    }
    bool has_changed = false;
    for (int row = FIRST_ROW_BELOW_SELECT_ALL; row < count(); ++row) {
        if (QStandardItem* item = m_item_model->item(row); item->checkState() != state) {
            const QScopedValueRollback writing(m_is_writing_marks, true);
            item->setCheckState(state);
            record_item(*item);
            has_changed = true;
        }
    }
    if (has_changed) {
        update_check_all_state();
        update_text();
    }
}

void VEXQ_CHECKLIST::update_checkboxes() {
    const QScopedValueRollback writing(m_is_writing_marks, true);
    for (int row = first_item_row(); row < count(); ++row) {
        m_item_model->item(row)->setCheckState(m_term_of_item.contains(itemText(row)) ? Qt::Checked : Qt::Unchecked);
    }
}

void VEXQ_CHECKLIST::update_check_all_state() {
    if (m_select_all_item == nullptr) {
        return;
    }
    const int items = count() - FIRST_ROW_BELOW_SELECT_ALL;
    const int checked = m_term_of_item.size();
    if (checked == 0) {
        m_select_all_item->setCheckState(Qt::Unchecked);
    } else if (checked <= items) {
        m_select_all_item->setCheckState(checked == items ? Qt::Checked : Qt::PartiallyChecked);
    }
}

// Terms

void VEXQ_CHECKLIST::record_item(const QStandardItem& item) {
    if (item.checkState() == Qt::Checked) {
        select_by_name(item.text());
    } else {
        deselect(item.text());
    }
}

void VEXQ_CHECKLIST::select_by_name(const QString& text) {
    m_term_of_item[text] = text;
    m_items_of_term[text] = QStringList{text};
}

void VEXQ_CHECKLIST::select_by_pattern(const QString& pattern) {
    const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern));
    QStringList matches;
    for (int row = first_item_row(); expression.isValid() && row < count(); ++row) {
        if (const QString text = itemText(row); expression.match(text).hasMatch()) {
            matches.append(text);
            m_term_of_item[text] = pattern;
        }
    }
    m_items_of_term[pattern] = matches;
}

// Breaks the item's term up into the names of the items that stay checked.
void VEXQ_CHECKLIST::deselect(const QString& text) {
    for (const QString& member : m_items_of_term.take(m_term_of_item.take(text))) {
        if (member != text) {
            select_by_name(member);
        }
    }
}

// The edit field

QString VEXQ_CHECKLIST::get_string_separator() const {
    return m_separator;
}

void VEXQ_CHECKLIST::set_string_separator(const QString& separator) {
    m_separator = separator;
}

void VEXQ_CHECKLIST::set_text(const QString& text) {
    m_text_restored = true;
    select_typed(text);
}

void VEXQ_CHECKLIST::on_lineEdit_changed(const QString& text) {
    // An edit of the user's can be undone, a write of the text cannot. Most edits are told of before their change and
    // have been applied; the field's clear button tells of its edit just after, and select_typed then applies it.
    if (m_is_writing_text || text == m_field_text || lineEdit()->isUndoAvailable()) {
        return;
    }
    // The combo box writes the text of its current row: after a click or Space in the list, when Enter closes it.
    // That is no selection of the user's, so the field gets its text back.
    const QScopedValueRollback writing(m_is_writing_text, true);
    setEditText(m_field_text);
    m_item_pressed = false;
    m_text_restored = true;
}

// The terms of a text, from its start: a name checked by hand where one stands, blanks or brackets in it as they
// may be, and otherwise a pattern up to the next separator. Empty parts are no terms.
void VEXQ_CHECKLIST::select_typed(const QString& text) {
    m_item_pressed = false;
    if (lineEdit()->text() != text) {
        const QScopedValueRollback writing(m_is_writing_text, true);
        setEditText(text);
    }
    m_field_text = text;

    QStringList names;
    for (auto term = m_items_of_term.cbegin(); term != m_items_of_term.cend(); ++term) {
        if (!term.key().isEmpty() && term.value() == QStringList{term.key()}) {
            names.append(term.key());
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    m_term_of_item.clear();
    m_items_of_term.clear();

    const auto ends_a_term = [&](qsizetype end) {
        return end == text.size() || (!m_separator.isEmpty() && text.midRef(end).startsWith(m_separator));
    };
    for (qsizetype start = 0; start <= text.size();) {
        const auto name = std::find_if(names.cbegin(), names.cend(), [&](const QString& candidate) {
            return text.midRef(start).startsWith(candidate) && ends_a_term(start + candidate.size());
        });
        QString part;
        if (name != names.cend()) {
            part = *name;
            select_by_name(part);
        } else {
            const qsizetype next = m_separator.isEmpty() ? -1 : text.indexOf(m_separator, start);
            part = text.mid(start, next < 0 ? text.size() - start : next - start);
            if (!part.isEmpty()) {
                select_by_pattern(part);
            }
        }
        start += part.size() + std::max<qsizetype>(m_separator.size(), 1);
    }
    update_checkboxes();
}

void VEXQ_CHECKLIST::update_text() {
    const QScopedValueRollback writing(m_is_writing_text, true);
    m_summary_text = m_items_of_term.keys().join(m_separator);
    m_field_text = m_summary_text;
    setEditText(m_summary_text);
    if (m_summary_text.isEmpty()) {
        setCurrentIndex(-1);
    }
}
