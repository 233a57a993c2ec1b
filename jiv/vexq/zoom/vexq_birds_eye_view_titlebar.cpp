#include "jiv/vexq/zoom/vexq_birds_eye_view_titlebar.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <new>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/internal/vexq_overview_size.h"
#include "jiv/vexq/zoom/vexq_graphics_view.h"
#include "jiv/vexq/zoom/vexq_view.h"

namespace {

using FORM = Ui_Birds_Eye_View_TitleBar_Widget;

constexpr int BAR_HEIGHT = 20;
constexpr QSize INITIAL_SIZE(180, BAR_HEIGHT);
constexpr QSize SMALLEST_SIZE(100, BAR_HEIGHT);
constexpr QSize LARGEST_SIZE(300, BAR_HEIGHT);
constexpr QSize BUTTON_SIZE(16, 16);

struct TOOL_BUTTON {
    QToolButton* FORM::*member;
    const char* name;
    VEXQ_ICON_ENUM icon;
    const char* window_slot;
    Qt::FocusPolicy focus = Qt::StrongFocus;
    QSizePolicy::Policy size_policy = QSizePolicy::Fixed;
};

// From left to right.
const TOOL_BUTTON TOOL_BUTTONS[] = {
    {&FORM::m_goto_bottom_right_button, "m_goto_bottom_right_button", VEXQ_GOTO_BOTTOM_RIGHT_ICON,
     SLOT(do_move_widget_to_diagonal()), Qt::TabFocus},
    {&FORM::m_goto_bottom_left_button, "m_goto_bottom_left_button", VEXQ_GOTO_BOTTOM_LEFT_ICON,
     SLOT(do_move_widget_to_diagonal()), Qt::TabFocus},
    {&FORM::m_goto_top_right_button, "m_goto_top_right_button", VEXQ_GOTO_TOP_RIGHT_ICON,
     SLOT(do_move_widget_to_diagonal())},
    {&FORM::m_goto_top_left_button, "m_goto_top_left_button", VEXQ_GOTO_TOP_LEFT_ICON,
     SLOT(do_move_widget_to_diagonal())},
    {&FORM::m_goto_top_button, "m_goto_top_button", VEXQ_GOTO_TOP_ICON, SLOT(do_move_widget_to_top()), Qt::StrongFocus,
     QSizePolicy::Minimum},
    {&FORM::m_goto_bottom_button, "m_goto_bottom_button", VEXQ_GOTO_BOTTOM_ICON, SLOT(do_move_widget_to_bottom())},
    {&FORM::m_goto_right_button, "m_goto_right_button", VEXQ_GOTO_ICON, SLOT(do_move_widget_to_right())},
    {&FORM::m_goto_left_button, "m_goto_left_button", VEXQ_GOTO_LEFT_ICON, SLOT(do_move_widget_to_left())},
    {&FORM::m_close_button, "m_close_button", VEXQ_CLOSE_PANE_ICON, SLOT(setVisible(bool))},
};

// Makes the widget a filled strip with a tight grid.
QGridLayout* make_strip(QWidget* widget, const char* grid_name) {
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget->setMinimumSize(SMALLEST_SIZE);
    widget->setMaximumSize(LARGEST_SIZE);
    widget->setAutoFillBackground(true);
    auto* grid = new QGridLayout(widget);
    grid->setObjectName(grid_name);
    grid->setSpacing(0);
    grid->setContentsMargins({});
    return grid;
}

template <typename BUTTON>
BUTTON* add_button(QGridLayout* row, const char* name, VEXQ_ICON_ENUM icon, QSizePolicy::Policy size_policy) {
    auto* button = new BUTTON;
    button->setObjectName(name);
    button->setIcon(vexq_get_icon(icon));
    button->setSizePolicy(size_policy, size_policy);
    button->setMaximumSize(BUTTON_SIZE);
    row->addWidget(button, 0, row->count());
    return button;
}

void add_buttons(FORM& form, QGridLayout* row, QWidget* window) {
    form.m_icon_button = add_button<QPushButton>(row, "m_icon_button", VEXQ_BIRDS_EYE_VIEW_ICON, QSizePolicy::Fixed);
    form.m_icon_button->setFlat(true);
    row->addItem(new QSpacerItem(BAR_HEIGHT, BAR_HEIGHT, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
                 row->count());

    for (const TOOL_BUTTON& entry : TOOL_BUTTONS) {
        auto* button = add_button<QToolButton>(row, entry.name, entry.icon, entry.size_policy);
        button->setAutoRaise(true);
        button->setFocusPolicy(entry.focus);
        vexq_safe_connect(button, SIGNAL(clicked(bool)), window, entry.window_slot);
        form.*entry.member = button;
    }
}

}  // namespace

VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(QGraphicsScene* scene, QWidget* parent)
    : QWidget(parent), m_source_is_view(false), m_source_graphics_scene(scene) {
    set_up();
}

VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(VEXQ_VIEW* view, QWidget* parent)
    : QWidget(parent), m_source_is_view(true), m_source_view(view) {
    set_up();
}

VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::~VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET() = default;

void VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::set_up() {
    m_ui.reset(new (std::nothrow) FORM);
    VEXQ_CHECK_TEXT(m_ui != nullptr, "Not enough memory to complete operation");
    setObjectName("Birds_Eye_View_TitleBar_Widget");
    setWindowTitle("Title bar");
    resize(INITIAL_SIZE);
    setMouseTracking(true);

    auto* frame = new QFrame;
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    make_strip(this, "gridLayout_2")->addWidget(frame);
    QGridLayout* row = make_strip(frame, "gridLayout");
    row->setContentsMargins(3, 0, 0, 0);
    add_buttons(*m_ui, row, parentWidget());

    vexq_safe_connect(this, SIGNAL(update_parent_geometry(QPoint)), parentWidget(), SLOT(do_update_geometry(QPoint)));
}

QSize VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::get_size() const {
    const QSize overview =
        m_source_is_view ? vexq_overview_size(m_source_view) : vexq_overview_size(m_source_graphics_scene);
    return {overview.width(), height()};
}

void VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        m_press_offset = event->pos() - geometry().topLeft();
    }
}

void VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton) {
        Q_EMIT update_parent_geometry(event->globalPos() - m_press_offset);
    }
}
