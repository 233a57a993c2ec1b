#include "jiv/vexq/dock/internal/vexq_titlebar_form.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include "jiv/vexq/controls/vexq_vertical_label.h"
#include "jiv/vexq/icons/vexq_icons.h"

namespace {

using FRAME = VEXQ_TITLEBAR_FORM::FRAME;

constexpr QSize BUTTON_SIZE(16, 18);
constexpr QSize PIN_SIZE(16, 16);
constexpr int VERTICAL_TITLE_MINIMUM_HEIGHT = 16;

struct BUTTON_LOOK {
    const char* name;
    const char* tool_tip;
    const char* text;
    QIcon icon;
    bool is_checkable;
    bool is_visible;
    QSize size = BUTTON_SIZE;
};

// In the order of the roles.
std::array<BUTTON_LOOK, VEXQ_TITLEBAR_FORM::ROLE_COUNT> button_looks(const QStyle& style) {
    return {{
        {"m_float_button", "Float", "F", vexq_get_icon(VEXQ_FLOAT_DOCKWIDGET_ICON), true, false},
        {"m_search_button", "Search", "S", vexq_get_icon(VEXQ_SEARCH_DOCKWIDGET_ICON), true, false},
        {"m_menu_button", "Menu", "M", vexq_get_icon(VEXQ_MENU_DOCKWIDGET_ICON), false, false},
        {"m_pin_button", "Auto Hide", "P", vexq_get_icon(VEXQ_PUSHPIN_DOCKWIDGET_ICON), true, true, PIN_SIZE},
        {"m_detach_button", "Detach", "D", style.standardIcon(QStyle::SP_TitleBarNormalButton), false, true},
        {"m_close_button", "Close", "C", style.standardIcon(QStyle::SP_DockWidgetCloseButton), false, true},
    }};
}

QToolButton* create_button(const BUTTON_LOOK& look, const QString& suffix, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(look.name + suffix);
    button->setToolTip(look.tool_tip);
    button->setText(look.text);
    button->setIcon(look.icon);
    button->setCheckable(look.is_checkable);
    button->setVisible(look.is_visible);
    button->setFixedSize(look.size);
    button->setAutoRaise(true);
    return button;
}

// Makes the widgets of a frame, but leaves its layout empty.
FRAME create_frame(QWidget* bar, QBoxLayout* layout, QLabel* title, const QString& suffix) {
    FRAME result{new QFrame(bar), layout, title, {}};
    result.frame->setObjectName("m_frame" + suffix);
    result.frame->setFrameShape(QFrame::StyledPanel);
    result.frame->setLayout(layout);
    result.frame->hide();
    layout->setSpacing(0);
    title->setObjectName("m_title" + suffix);
    title->setText("Title");
    const auto looks = button_looks(*bar->style());
    for (size_t role = 0; role < looks.size(); ++role) {
        result.buttons[role] = create_button(looks[role], suffix, result.frame);
    }
    return result;
}

FRAME create_horizontal_frame(QWidget* bar) {
    const FRAME frame = create_frame(bar, new QHBoxLayout, new QLabel, "");
    frame.layout->setObjectName("m_h_layout");
    frame.layout->setContentsMargins(1, 2, 1, 2);
    frame.title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frame.layout->addWidget(frame.title);
    for (QToolButton* button : frame.buttons) {
        frame.layout->addWidget(button);
    }
    return frame;
}

FRAME create_vertical_frame(QWidget* bar) {
    const FRAME frame = create_frame(bar, new QVBoxLayout, new VEXQ_VERTICAL_LABEL, "_v");
    frame.layout->setObjectName("m_v_layout");
    frame.layout->setContentsMargins(2, 1, 2, 1);
    for (auto button = frame.buttons.rbegin(); button != frame.buttons.rend(); ++button) {
        frame.layout->addWidget(*button, 0, Qt::AlignHCenter);
    }
    frame.title->setMinimumHeight(VERTICAL_TITLE_MINIMUM_HEIGHT);
    frame.layout->addWidget(frame.title);
    return frame;
}

}  // namespace

VEXQ_TITLEBAR_FORM::VEXQ_TITLEBAR_FORM(QWidget* bar)
    : horizontal(create_horizontal_frame(bar)), vertical(create_vertical_frame(bar)) {
    bar->setObjectName("VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET");
    bar->setWindowTitle("Frame");
    auto* layout = new QVBoxLayout(bar);
    layout->setObjectName("verticalLayout_2");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(horizontal.frame);
    layout->addWidget(vertical.frame);
}

void VEXQ_TITLEBAR_FORM::set_visible(ROLE role, bool visible) const {
    for (QToolButton* button : buttons(role)) {
        button->setVisible(visible);
    }
}

void VEXQ_TITLEBAR_FORM::set_checked(ROLE role, bool checked) const {
    for (QToolButton* button : buttons(role)) {
        button->setChecked(checked);
    }
}
