#include "jiv/vexq/input/vexq_name_picker_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/internal/vexq_module.h"

namespace {

constexpr QSize INITIAL_SIZE(492, 31);

QStringList ask_name_browser(QWidget* parent) {
    const VEXQ_MODULE module("prj_nestrel");
    QStringList chosen;
    module.function<void(QWidget*, QStringList*)>("nestrel_dyn_name_browser_dialog_widget")(parent, &chosen);

    // A string literal of the module goes away with it, so the names must not share their characters.
    QStringList names;
    for (const QString& name : std::as_const(chosen)) {
        names.append(QString(name.constData(), name.size()));
    }
    return names;
}

}  // namespace

VEXQ_NAME_PICKER_WIDGET::VEXQ_NAME_PICKER_WIDGET(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setup_widget();
}

VEXQ_NAME_PICKER_WIDGET::VEXQ_NAME_PICKER_WIDGET(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : VEXQ_NAME_PICKER_WIDGET(parent, flags) {
    set_display_text(text);
}

void VEXQ_NAME_PICKER_WIDGET::setup_widget() {
    if (objectName().isEmpty()) {
        setObjectName("VEXQ_NAME_PICKER_WIDGET");
    }
    setWindowTitle(tr("Name picker widget"));
    resize(INITIAL_SIZE);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);

    m_line_edit = new QLineEdit(this);
    m_line_edit->setObjectName("m_name_picker_edit_box");
    m_line_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_line_edit->setDragEnabled(true);

    m_browse_button = new QToolButton(this);
    m_browse_button->setObjectName("m_name_picker_browse_button");
    m_browse_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_browse_button->setFocusPolicy(Qt::ClickFocus);
    m_browse_button->setText("...");

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_line_edit);
    layout->addWidget(m_browse_button);

    QMetaObject::connectSlotsByName(this);
    connect(m_browse_button, &QToolButton::clicked, this, &VEXQ_NAME_PICKER_WIDGET::browse_button_clicked);
}

void VEXQ_NAME_PICKER_WIDGET::set_display_text(const QString& text) {
    m_generated_display_text = text;
    m_line_edit->setText(text);
    m_line_edit->selectAll();
}

QString VEXQ_NAME_PICKER_WIDGET::get_display_text() const {
    return m_line_edit->displayText();
}

void VEXQ_NAME_PICKER_WIDGET::browse_button_clicked() {
    const QStringList names = ask_name_browser(this);
    if (names.isEmpty()) {
        return;
    }
    m_node_names = names;
    if (names.size() > 1 && m_allow_multiple_node) {
        set_display_text(QString("<Selection of %1>").arg(names.size()));
        return;
    }
    if (names.size() > 1) {
        vexq_create_one_name_selected_msg()->prompt(nullptr);
    }
    set_display_text(names.front());
}
