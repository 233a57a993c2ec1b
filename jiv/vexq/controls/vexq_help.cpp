#include "jiv/vexq/controls/vexq_help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/replace.hpp>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"

namespace {

constexpr int ICON_PERCENT_OF_SMALL = 80;
constexpr int ICON_SPACING = 5;
constexpr const char* HTML_START = "<html>";
constexpr const char* HTML_END = "</html>";
constexpr const char* GROUP_NAME = "vexq_radio_buttons_with_help";

// The group of the radio buttons with help whose composites share a parent; made with the first of them.
QButtonGroup* group_of(QWidget* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    auto* group = parent->findChild<QButtonGroup*>(GROUP_NAME, Qt::FindDirectChildrenOnly);
    if (group == nullptr) {
        group = new QButtonGroup(parent);
        group->setObjectName(GROUP_NAME);
    }
    return group;
}

// Each wrapped radio button has a parent of its own, the composite, so Qt's automatic exclusivity would find no
// sibling for it; and a plain radio button beside the composites would count the wrapped ones, which Qt looks for
// among all its parent's descendants, as siblings of its own. An exclusive group per parent makes the wrapped
// buttons that are auto-exclusive one set, as plain siblings are, and keeps them out of the plain buttons' set.
//
// Qt tells nobody when a button's auto-exclusivity changes, so the set is brought up to date from the buttons' own
// hooks before Qt acts on it: when a state is set, when a click changes it and when input arrives. A group that the
// owner put a button in is the owner's choice, and stays.
class HELP_RADIO_BUTTON : public QRadioButton {
public:
    explicit HELP_RADIO_BUTTON(QWidget& composite) : QRadioButton(&composite) {}

    // The set of the composites beside this one, and the group that holds it.
    void update_set() const {
        QWidget* composite = parentWidget();
        QWidget* parent = composite != nullptr ? composite->parentWidget() : nullptr;
        if (parent == nullptr) {
            return;
        }
        // The classes have no meta-objects of their own, which Qt's look-up by class would need.
        for (QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (const auto* other = dynamic_cast<VEXQ_RADIOBUTTON_WITH_HELP*>(sibling)) {
                if (auto* button = dynamic_cast<HELP_RADIO_BUTTON*>(other->get_radiobutton())) {
                    button->join(button->autoExclusive() ? parent : nullptr);
                }
            }
        }
    }

    // Leaves the group of the last parent, if it was in it, and joins that of the parent given, if any.
    void join(QWidget* parent) {
        QButtonGroup* group = this->group();
        if (group != nullptr && group->objectName() != GROUP_NAME) {
            return;
        }
        QButtonGroup* wanted = parent != nullptr ? group_of(parent) : nullptr;
        if (group == wanted) {
            return;
        }
        if (group != nullptr) {
            group->removeButton(this);
        }
        if (wanted != nullptr) {
            wanted->addButton(this);
        }
    }

protected:
    void checkStateSet() override {
        update_set();
        QRadioButton::checkStateSet();
    }

    void nextCheckState() override {
        update_set();
        QRadioButton::nextCheckState();
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::FocusIn:
                update_set();
                break;
            default:
                break;
        }
        return QRadioButton::event(event);
    }
};

// Moves the wrapped button's set along when a layout or an owner gives the composite another parent.
class RADIO_SET_KEEPER : public QObject {
public:
    RADIO_SET_KEEPER(QWidget& composite, HELP_RADIO_BUTTON& button) : QObject(&composite), m_button(button) {
        composite.installEventFilter(this);
        m_button.join(composite.parentWidget());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ParentChange) {
            m_button.join(m_button.autoExclusive() ? static_cast<QWidget*>(watched)->parentWidget() : nullptr);
        }
        return false;
    }

private:
    HELP_RADIO_BUTTON& m_button;
};

}  // namespace

VEXQ_HELP_LABEL::VEXQ_HELP_LABEL(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags) {
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parent) * ICON_PERCENT_OF_SMALL / 100;
    setPixmap(vexq_get_icon(VEXQ_HELP_ICON).pixmap(side));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
    setVisible(cfg_is_on(CFG_INI_GUI_USES_HELP_ICON));
}

VEXQ_HELP_LABEL::~VEXQ_HELP_LABEL() = default;

VEXQ_WIDGET_WITH_HELP::VEXQ_WIDGET_WITH_HELP(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    m_help_label = new VEXQ_HELP_LABEL(this);
    m_layout = new QHBoxLayout(this);
}

VEXQ_WIDGET_WITH_HELP::~VEXQ_WIDGET_WITH_HELP() = default;

QWidget* VEXQ_WIDGET_WITH_HELP::get_help_widget() const {
    VEXQ_FAIL("Illegal call to get_help_widget, please call the derived classes.");
}

void VEXQ_WIDGET_WITH_HELP::setup() {
    m_layout->addWidget(get_help_widget());
    m_layout->addWidget(m_help_label);
    m_layout->addStretch();
    m_layout->setContentsMargins({});
    m_layout->setSpacing(ICON_SPACING);
}

void VEXQ_WIDGET_WITH_HELP::set_help_tooltip(const std::string& text) {
    m_help_label->setToolTip(
        QString::fromStdString(HTML_START + boost::replace_all_copy(text, "\n", "<br>") + HTML_END));
}

std::string VEXQ_WIDGET_WITH_HELP::get_help_tooltip() const {
    std::string text = vexq_qstring_to_stl_string(m_help_label->toolTip());
    boost::erase_first(text, HTML_START);
    boost::erase_first(text, HTML_END);
    return text;
}

void VEXQ_WIDGET_WITH_HELP::set_tooltip(const QString& text) {
    if (QWidget* widget = get_help_widget()) {
        widget->setToolTip(text);
    }
}

void VEXQ_WIDGET_WITH_HELP::show_help_icon() const {
    m_help_label->show();
}

void VEXQ_WIDGET_WITH_HELP::hide_help_icon() const {
    m_help_label->hide();
}

void VEXQ_WIDGET_WITH_HELP::set_help_icon_visible(bool visible) {
    m_help_label->setVisible(visible);
}

void VEXQ_WIDGET_WITH_HELP::set_contents_margins(int left, int top, int right, int bottom) {
    m_layout->setContentsMargins(left, top, right, bottom);
}

// The check box

VEXQ_CHECKBOX_WITH_HELP::VEXQ_CHECKBOX_WITH_HELP(QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_WIDGET_WITH_HELP(parent, flags), m_checkbox(new QCheckBox(this)) {
    setup();
}

VEXQ_CHECKBOX_WITH_HELP::~VEXQ_CHECKBOX_WITH_HELP() = default;

QWidget* VEXQ_CHECKBOX_WITH_HELP::get_help_widget() const {
    return m_checkbox;
}

QCheckBox* VEXQ_CHECKBOX_WITH_HELP::get_checkbox() const {
    return m_checkbox;
}

Qt::CheckState VEXQ_CHECKBOX_WITH_HELP::get_check_state() const {
    return m_checkbox->checkState();
}

void VEXQ_CHECKBOX_WITH_HELP::set_check_state(Qt::CheckState state) {
    m_checkbox->setCheckState(state);
}

bool VEXQ_CHECKBOX_WITH_HELP::is_checked() const {
    return m_checkbox->isChecked();
}

void VEXQ_CHECKBOX_WITH_HELP::set_checked(bool checked) {
    m_checkbox->setChecked(checked);
}

QString VEXQ_CHECKBOX_WITH_HELP::text() const {
    return m_checkbox->text();
}

void VEXQ_CHECKBOX_WITH_HELP::set_text(const QString& text) {
    m_checkbox->setText(text);
}

// The label

VEXQ_LABEL_WITH_HELP::VEXQ_LABEL_WITH_HELP(QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_WIDGET_WITH_HELP(parent, flags), m_label(new QLabel(this)) {
    setup();
}

VEXQ_LABEL_WITH_HELP::VEXQ_LABEL_WITH_HELP(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_LABEL_WITH_HELP(parent, flags) {
    m_label->setText(text);
    m_label->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
}

VEXQ_LABEL_WITH_HELP::~VEXQ_LABEL_WITH_HELP() = default;

QWidget* VEXQ_LABEL_WITH_HELP::get_help_widget() const {
    return m_label;
}

QLabel* VEXQ_LABEL_WITH_HELP::get_label() const {
    return m_label;
}

QString VEXQ_LABEL_WITH_HELP::text() const {
    return m_label->text();
}

void VEXQ_LABEL_WITH_HELP::set_text(const QString& text) {
    m_label->setText(text);
}

void VEXQ_LABEL_WITH_HELP::set_text_format(Qt::TextFormat format) {
    m_label->setTextFormat(format);
}

QWidget* VEXQ_LABEL_WITH_HELP::buddy() const {
    return m_label->buddy();
}

void VEXQ_LABEL_WITH_HELP::set_buddy(QWidget* buddy) {
    m_label->setBuddy(buddy);
}

// The radio button

VEXQ_RADIOBUTTON_WITH_HELP::VEXQ_RADIOBUTTON_WITH_HELP(QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_WIDGET_WITH_HELP(parent, flags) {
    auto* button = new HELP_RADIO_BUTTON(*this);
    m_radiobutton = button;
    setup();
    new RADIO_SET_KEEPER(*this, *button);
}

VEXQ_RADIOBUTTON_WITH_HELP::~VEXQ_RADIOBUTTON_WITH_HELP() = default;

QWidget* VEXQ_RADIOBUTTON_WITH_HELP::get_help_widget() const {
    return m_radiobutton;
}

QRadioButton* VEXQ_RADIOBUTTON_WITH_HELP::get_radiobutton() const {
    return m_radiobutton;
}

bool VEXQ_RADIOBUTTON_WITH_HELP::is_checked() const {
    return m_radiobutton->isChecked();
}

void VEXQ_RADIOBUTTON_WITH_HELP::set_checked(bool checked) {
    m_radiobutton->setChecked(checked);
}

QString VEXQ_RADIOBUTTON_WITH_HELP::text() const {
    return m_radiobutton->text();
}

void VEXQ_RADIOBUTTON_WITH_HELP::set_text(const QString& text) {
    m_radiobutton->setText(text);
}
