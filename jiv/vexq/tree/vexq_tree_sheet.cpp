#include "jiv/vexq/tree/vexq_tree_sheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/internal/vexq_named.h"
#include "jiv/vexq/tree/internal/vexq_tree_sheet_form.h"
#include "jiv/vexq/tree/vexq_tree_page.h"

namespace {

constexpr int NAVIGATION_KEYS[] = {Qt::Key_Home,  Qt::Key_End,  Qt::Key_Left,   Qt::Key_Up,
                                   Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};

// Then it was most likely Enter that asked to accept, and the user may only have meant to finish the entry.
bool is_focus_in_text_field() {
    QWidget* focus = QApplication::focusWidget();
    const auto* combo_box = qobject_cast<QComboBox*>(focus);
    return (combo_box != nullptr && combo_box->isEditable()) || qobject_cast<QLineEdit*>(focus) != nullptr ||
           qobject_cast<QSpinBox*>(focus) != nullptr;
}

auto ask_to_save_changes() {
    return vexq_create_confirm_save_msg()->prompt(nullptr);
}

}  // namespace

VEXQ_TREE_SHEET::VEXQ_TREE_SHEET(QString title, QWidget* parent, Qt::WindowFlags flags, bool show_apply)
    : VEXQ_DIALOG(parent, flags),
      m_form(std::make_unique<VEXQ_TREE_SHEET_FORM>(this)),
      m_tree_model(new QStandardItemModel(this)),
      m_show_apply(show_apply) {
    setWindowTitle(title);
    m_form->tree->setModel(m_tree_model);
    m_form->tree->setHeaderHidden(true);
    m_form->device_button->hide();
    vexq_safe_connect(m_form->tree->selectionModel(), SIGNAL(currentChanged(const QModelIndex&, const QModelIndex&)),
                      this, SLOT(tree_clicked(const QModelIndex&)));
    vexq_safe_connect(m_form->device_button, SIGNAL(clicked(bool)), this, SLOT(on_device_button()));

    // A second click soon after one that was refused is a double click, which the tree does not take for a press.
    connect(m_form->tree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index != m_form->tree->currentIndex()) {
            m_form->tree->setCurrentIndex(index);
        }
    });
}

VEXQ_TREE_SHEET::~VEXQ_TREE_SHEET() {
    m_form->tree->selectionModel()->disconnect(this);
    while (QWidget* page = m_form->stack->widget(0)) {
        m_form->stack->removeWidget(page);
        delete page;
    }
    m_tree_model->clear();  // a title may be a QStringLiteral, which dies with its library
    std::ranges::for_each(m_libraries, thr_drl_unload);
}

// Pages

QStandardItem* VEXQ_TREE_SHEET::add_page(VEXQ_TREE_PAGE* page, QStandardItem* parent_item, bool expand_parent,
                                         VEXQ_ICON_ENUM icon) {
    VEXQ_CHECK_TEXT(page != nullptr, "no page to add");
    VEXQ_CHECK_TEXT(page->get_ui_page_widget() != nullptr, "no page's widget");
    const QString title = page->get_ui_page_widget()->windowTitle();
    page->set_ui_page_title(title);
    m_form->stack->addWidget(page);

    auto* item = new QStandardItem(vexq_get_icon(icon), title);
    item->setEditable(false);
    page->set_item(item);
    (parent_item != nullptr ? parent_item : m_tree_model->invisibleRootItem())->appendRow(item);
    if (parent_item != nullptr && expand_parent) {
        m_form->tree->expand(parent_item->index());
    }
    if (m_tree_model->rowCount() == 1) {
        m_form->tree->setCurrentIndex(m_tree_model->index(0, 0));
    }
    m_form->tree->resizeColumnToContents(0);
    vexq_safe_connect(page, SIGNAL(page_changed()), this, SLOT(enable_apply_button()));
    return item;
}

void VEXQ_TREE_SHEET::add_pages(QList<VEXQ_PAGE_INFO*>* infos, QStandardItem* parent_item) {
    VEXQ_CHECK_TEXT(infos != nullptr, "no list parameter");
    for (VEXQ_PAGE_INFO* info : *infos) {
        if (VEXQ_TREE_PAGE* page = get_dyn_page(info)) {
            add_pages(&info->children, add_page(page, parent_item, true, info->icon));
        }
    }
}

VEXQ_TREE_PAGE* VEXQ_TREE_SHEET::get_dyn_page(VEXQ_PAGE_INFO* info) {
    VEXQ_CHECK_TEXT(info != nullptr, "no info parameter");
    const VEXQ_PAGE_DYN source = m_page_map.value(info->id);
    if (source.library.empty() || source.function.empty()) {
        return nullptr;
    }
    const THR_DRL_HANDLE library = thr_drl_load(source.library.c_str());
    if (!library) {
        return nullptr;
    }
    const auto factory = reinterpret_cast<VEXQ_PAGE_FACTORY>(thr_drl_find_function(library, source.function.c_str()));
    VEXQ_TREE_PAGE* page = factory != nullptr ? factory(this, info) : nullptr;
    if (page != nullptr) {
        m_libraries.push_back(library);
    } else {
        thr_drl_unload(library);
    }
    return page;
}

QList<VEXQ_TREE_PAGE*> VEXQ_TREE_SHEET::pages() const {
    QList<VEXQ_TREE_PAGE*> found;
    for (int position = 0; position < m_form->stack->count(); ++position) {
        if (auto* page = qobject_cast<VEXQ_TREE_PAGE*>(m_form->stack->widget(position))) {
            found.append(page);
        }
    }
    return found;
}

VEXQ_TREE_PAGE* VEXQ_TREE_SHEET::find_page(int id) const {
    const QList<VEXQ_TREE_PAGE*> all = pages();
    const auto found = std::ranges::find(all, id, &VEXQ_TREE_PAGE::get_id);
    return found != all.end() ? *found : nullptr;
}

VEXQ_TREE_PAGE* VEXQ_TREE_SHEET::get_page(int id) {
    if (m_ok_button == nullptr) {
        create_buttons();
    }
    return find_page(id);
}

QMap<int, VEXQ_PAGE_DYN> VEXQ_TREE_SHEET::get_page_map() const {
    return m_page_map;
}

void VEXQ_TREE_SHEET::config_changed() {
    std::ranges::for_each(pages(), &VEXQ_TREE_PAGE::config_changed);
}

void VEXQ_TREE_SHEET::show_advanced_dlg() {}

// Navigation

int VEXQ_TREE_SHEET::get_current_page_id() const {
    const auto* page = qobject_cast<VEXQ_TREE_PAGE*>(m_form->stack->currentWidget());
    return page != nullptr ? page->get_id() : -1;
}

void VEXQ_TREE_SHEET::set_current_page(int id) {
    VEXQ_TREE_PAGE* page = find_page(id);
    const QModelIndex index = m_tree_model->indexFromItem(page != nullptr ? page->get_item() : nullptr);
    if (index.isValid()) {
        m_form->tree->setCurrentIndex(index);
        show_page(page);
        restore_tree_row();  // should the page that was shown have refused
    }
}

void VEXQ_TREE_SHEET::tree_clicked(const QModelIndex& i) {
    if (m_is_restoring_row) {
        return;
    }
    const QList<VEXQ_TREE_PAGE*> all = pages();
    const auto page = std::ranges::find(all, m_tree_model->itemFromIndex(i), &VEXQ_TREE_PAGE::get_item);
    if (page == all.end()) {
        return;
    }
    if (pre_current_page_change(m_form->stack->indexOf(*page))) {
        show_page(*page);
        return;
    }
    // Otherwise the tree would mark a row whose page is not shown, and a click on that row would change nothing. A
    // mouse press selects its row only after it made it current, so the row is put back once more when it is done.
    restore_tree_row();
    QMetaObject::invokeMethod(this, &VEXQ_TREE_SHEET::restore_tree_row, Qt::QueuedConnection);
}

void VEXQ_TREE_SHEET::restore_tree_row() {
    const auto* shown = qobject_cast<VEXQ_TREE_PAGE*>(m_form->stack->currentWidget());
    const QModelIndex row = m_tree_model->indexFromItem(shown != nullptr ? shown->get_item() : nullptr);
    if (row.isValid()) {
        const QScopedValueRollback restoring(m_is_restoring_row, true);
        m_form->tree->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    }
}

bool VEXQ_TREE_SHEET::pre_current_page_change(int index) {
    auto* current = qobject_cast<VEXQ_TREE_PAGE*>(m_form->stack->widget(m_current_index));
    if (index != m_current_index && current != nullptr && !current->pre_away_from_current_page()) {
        return false;
    }
    m_current_index = index;
    return true;
}

void VEXQ_TREE_SHEET::show_page(VEXQ_TREE_PAGE* page) {
    m_current_index = m_form->stack->indexOf(page);
    m_form->stack->setCurrentIndex(m_current_index);
}

void VEXQ_TREE_SHEET::keyReleaseEvent(QKeyEvent* event) {
    if (m_form->tree->hasFocus() && std::ranges::count(NAVIGATION_KEYS, event->key()) > 0) {
        tree_clicked(m_form->tree->currentIndex());
    }
    QWidget::keyReleaseEvent(event);
}

// Buttons

void VEXQ_TREE_SHEET::create_buttons() {
    m_ok_button = add_button(tr("OK"), "ok", SLOT(accept()));
    m_ok_button->setDefault(true);
    m_cancel_button = add_button(tr("Cancel"), "cancel", SLOT(reject()));
    m_apply_button = add_button(tr("Apply"), "apply", SLOT(apply()));
    m_apply_button->setEnabled(false);
    m_apply_button->setVisible(m_show_apply);
    m_help_button = add_button(tr("Help"), "m_help_button", SLOT(help_button_clicked()));
}

QPushButton* VEXQ_TREE_SHEET::add_button(const QString& text, const char* name, const char* slot) {
    auto* button = vexq_named(name, new QPushButton(text, this));
    m_form->button_row->addWidget(button);
    if (const VEXQ_APP* app = vexq_get_app(); app != nullptr && app->get_logger() != nullptr) {
        app->get_logger()->add_child(button, QString());
    }
    vexq_safe_connect(button, SIGNAL(clicked(bool)), this, slot);
    return button;
}

QPushButton* VEXQ_TREE_SHEET::apply_button() const {
    return m_apply_button;
}

void VEXQ_TREE_SHEET::enable_apply_button() {
    if (m_apply_button != nullptr) {
        m_apply_button->setEnabled(true);
    }
}

void VEXQ_TREE_SHEET::show_device_button(bool show) {
    m_form->device_button->setVisible(show);
}

void VEXQ_TREE_SHEET::on_device_button() {}

void VEXQ_TREE_SHEET::accept() {
    m_applied_ids.clear();
    const bool must_ask = m_prompt_allowed && is_focus_in_text_field();
    const QScopedValueRollback no_second_question(m_prompt_allowed, false);
    if (const auto answer = must_ask ? ask_to_save_changes() : MSG_PROMPT::MSG_VALUE_YES;
        answer != MSG_PROMPT::MSG_VALUE_YES) {
        if (answer == MSG_PROMPT::MSG_VALUE_NO) {
            reject();
        }
        return;
    }
    for (VEXQ_TREE_PAGE* page : pages()) {
        if (!page->is_changed()) {
            continue;
        }
        if (!page->accept()) {
            m_applied_ids.clear();
            show_page(page);
            restore_tree_row();  // the tree marks the page that is shown, not the one OK was clicked on
            return;
        }
        m_applied_ids.append(page->get_id());
    }
    VEXQ_DIALOG::accept();
}

void VEXQ_TREE_SHEET::reject() {
    const bool must_ask =
        m_prompt_allowed && m_apply_button != nullptr && m_apply_button->isEnabled() && m_apply_button->isVisible();
    const QScopedValueRollback no_second_question(m_prompt_allowed, false);
    if (const auto answer = must_ask ? ask_to_save_changes() : MSG_PROMPT::MSG_VALUE_NO;
        answer != MSG_PROMPT::MSG_VALUE_NO) {
        if (answer == MSG_PROMPT::MSG_VALUE_YES) {
            accept();
        }
        return;
    }
    for (VEXQ_TREE_PAGE* page : pages()) {
        if (page->is_changed()) {
            page->reject();
        }
    }
    VEXQ_DIALOG::reject();
}

void VEXQ_TREE_SHEET::apply() {
    m_applied_ids.clear();
    if (m_apply_button != nullptr) {
        m_apply_button->setEnabled(false);
        m_cancel_button->setText(tr("Close"));
    }
    for (VEXQ_TREE_PAGE* page : pages()) {
        if (page->is_changed()) {
            page->apply();
            m_applied_ids.append(page->get_id());
        }
    }
}
