#include "jiv/vexq/input/vexq_color_selector_button.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int MARGIN = 6;

}  // namespace

VEXQ_COLOR_SELECTOR_BUTTON::VEXQ_COLOR_SELECTOR_BUTTON(QWidget* parent, const QColor& color)
    : QPushButton(parent), m_swatch(new QFrame(this)) {
    auto* label = new QLabel("...", this);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->addWidget(m_swatch);
    layout->addWidget(label);

    set_color(color);
    connect(this, &QPushButton::clicked, this, &VEXQ_COLOR_SELECTOR_BUTTON::select_color);
}

void VEXQ_COLOR_SELECTOR_BUTTON::set_color(const QColor& color) {
    if (color.isValid()) {
        m_swatch->setStyleSheet(QString("border: 1px solid black; background: %1").arg(color.name()));
        m_color = color;
    }
}

void VEXQ_COLOR_SELECTOR_BUTTON::select_color(bool /*checked*/) {
    const QColor color = QColorDialog::getColor(m_color, this);
    if (color.isValid()) {
        set_color(color);
        Q_EMIT color_changed(color);
    }
}
