#include "jiv/vexq/dock/vexq_dockable_options.h"

#include <QButtonGroup>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/tree/vexq_tree_page.h"

namespace {

using PAGE_FACTORY = VEXQ_TREE_PAGE* (*)(VEXQ_OPTIONS_WIDGET*, VEXQ_PAGE_INFO*);

constexpr QMargins PANEL_MARGINS(0, 6, 0, 6);
constexpr const char* HEADER_STYLE =
    "QToolButton { background-color: rgb(0,85,255); color: white; border: none; }     "
    "QToolButton:checked { background-color: rgb(0,85,255); color: white; border: none; } ";

}  // namespace

VEXQ_OPTIONS_WIDGET::VEXQ_OPTIONS_WIDGET(const QList<VEXQ_PAGE_INFO*>* pages, const QMap<int, VEXQ_PAGE_DYN>* page_map,
                                         QWidget* parent)
    : QWidget(parent) {
    if (page_map != nullptr) {
        m_page_map = *page_map;
    }
    if (pages == nullptr || pages->isEmpty()) {
        return;
    }
    auto* main_layout = new QVBoxLayout(this);
    main_layout->setContentsMargins(PANEL_MARGINS);
    m_button_group = new QButtonGroup(this);
    connect(m_button_group, &QButtonGroup::idClicked, this, &VEXQ_OPTIONS_WIDGET::on_button_clicked);

    int count = 0;
    m_module = thr_drl_load("prj_morvish");
    if (m_module != 0) {
        setup_option_sections(pages, main_layout, &count);
    }
    if (count > 0) {
        on_button_clicked(0);
    }
}

VEXQ_OPTIONS_WIDGET::~VEXQ_OPTIONS_WIDGET() {
    const int num_pages = m_frames.size();
    const QLayout* main_layout = layout();
    VEXQ_CHECK(num_pages <= 0 || main_layout);
    // The pages' code lives in the module, so they go first.
    qDeleteAll(m_frames);
    thr_drl_unload(m_module);
}

void VEXQ_OPTIONS_WIDGET::setup_option_sections(const QList<VEXQ_PAGE_INFO*>* pages, QVBoxLayout* main_layout,
                                                int* count) {
    for (VEXQ_PAGE_INFO* info : *pages) {
        const auto [title, factory_name] = m_page_map.value(info->id);
        const auto factory = reinterpret_cast<PAGE_FACTORY>(thr_drl_find_function(m_module, factory_name.c_str()));
        if (factory == nullptr) {
            continue;
        }
        if (VEXQ_TREE_PAGE* page = factory(this, info)) {
            add_option_section(add_section_button(QString::fromStdString(title), (*count)++), page, main_layout);
        }
        setup_option_sections(&info->children, main_layout, count);
    }
}

QToolButton* VEXQ_OPTIONS_WIDGET::add_section_button(const QString& title, int id) {
    auto* button = new QToolButton(this);
    button->setText(title);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setArrowType(Qt::RightArrow);
    button->setStyleSheet(HEADER_STYLE);
    button->setAutoFillBackground(true);
    m_button_group->addButton(button, id);
    return button;
}

void VEXQ_OPTIONS_WIDGET::add_option_section(QToolButton* button, VEXQ_TREE_PAGE* frame, QVBoxLayout* main_layout) {
    VEXQ_CHECK(button && frame && main_layout);
    setMinimumHeight(std::max(minimumHeight(), frame->sizeHint().height()));
    frame->hide();
    frame->set_ui_page_title(button->text());
    frame->set_ui_page_title_visibility(false);
    connect(frame, &VEXQ_TREE_PAGE::page_changed, this, [this, frame] { on_options_setting_changed(frame); });
    m_frames.append(frame);
    main_layout->addWidget(button);
    main_layout->addWidget(frame);
}

void VEXQ_OPTIONS_WIDGET::on_button_clicked(int index) {
    VEXQ_CHECK(index < m_frames.size());
    for (int section = 0; section < m_frames.size(); ++section) {
        const bool is_open = section == index;
        m_frames[section]->setVisible(is_open);
        if (auto* button = qobject_cast<QToolButton*>(m_button_group->button(section))) {
            button->setChecked(is_open);
            button->setArrowType(is_open ? Qt::DownArrow : Qt::RightArrow);
        }
    }
}

void VEXQ_OPTIONS_WIDGET::on_options_setting_changed(VEXQ_TREE_PAGE* frame) {
    VEXQ_CHECK(frame);
    frame->accept();
    Q_EMIT options_changed();
}

VEXQ_OPTIONS_DOCK_WIDGET::VEXQ_OPTIONS_DOCK_WIDGET(QWidget* parent, const QList<VEXQ_PAGE_INFO*>* page_list,
                                                   const QMap<int, VEXQ_PAGE_DYN>* page_map)
    : VEXQ_DOCK_WIDGET("Options", parent) {
    VEXQ_CHECK(page_list && page_map);
    m_options_widget = new VEXQ_OPTIONS_WIDGET(page_list, page_map, parent);
    connect(m_options_widget, &VEXQ_OPTIONS_WIDGET::options_changed, this, &VEXQ_OPTIONS_DOCK_WIDGET::options_changed);

    auto* scroll_area = new QScrollArea(this);
    scroll_area->setWidgetResizable(true);
    scroll_area->setWidget(m_options_widget);
    setWidget(scroll_area);
}
