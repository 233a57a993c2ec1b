#include "jiv/vexq/controls/vexq_radio_groupbox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

VEXQ_RADIO_GROUPBOX::VEXQ_RADIO_GROUPBOX(QWidget* parent) : VEXQ_RADIO_GROUPBOX(QString(), parent) {}

VEXQ_RADIO_GROUPBOX::VEXQ_RADIO_GROUPBOX(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setCheckable(true);
    setChecked(false);
    connect(this, &QGroupBox::toggled, this, &VEXQ_RADIO_GROUPBOX::update_sibling_radio_groupbox);
}

VEXQ_RADIO_GROUPBOX::~VEXQ_RADIO_GROUPBOX() = default;

QList<VEXQ_RADIO_GROUPBOX*> VEXQ_RADIO_GROUPBOX::get_radio_groupbox_list() const {
    if (parent() == nullptr) {
        return {};
    }
    return parent()->findChildren<VEXQ_RADIO_GROUPBOX*>(QString(), Qt::FindDirectChildrenOnly);
}

void VEXQ_RADIO_GROUPBOX::update_sibling_radio_groupbox(bool checked) {
    if (!checked) {
        setChecked(true);
        return;
    }
    for (VEXQ_RADIO_GROUPBOX* box : get_radio_groupbox_list()) {
        if (box != this) {
            const QSignalBlocker keeps_it_from_checking_itself(box);
            box->setChecked(false);
        }
    }
}

void VEXQ_RADIO_GROUPBOX::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);

    option.rect = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    painter.fillRect(option.rect, palette().window());
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, option);
}
