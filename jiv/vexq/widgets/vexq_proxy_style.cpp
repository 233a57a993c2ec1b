#include "jiv/vexq/widgets/vexq_proxy_style.h"

#include <QComboBox>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

bool offers_no_choice(const QWidget* widget) {
    const auto* combo_box = qobject_cast<const QComboBox*>(widget);
    return combo_box != nullptr && !combo_box->isEnabled() && combo_box->count() <= 1;
}

}  // namespace

VEXQ_PROXY_STYLE::VEXQ_PROXY_STYLE() {
    setBaseStyle(QStyleFactory::create("Fusion"));
}

VEXQ_PROXY_STYLE::~VEXQ_PROXY_STYLE() = default;

void VEXQ_PROXY_STYLE::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    if (element != PE_IndicatorDockWidgetResizeHandle) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A splitter is called horizontal when its widgets stand side by side, that is when its handle is upright.
    QStyleOption splitter = *option;
    splitter.state.setFlag(State_Horizontal, option->rect.width() < option->rect.height());
    drawControl(CE_Splitter, &splitter, painter, widget);
}

QRect VEXQ_PROXY_STYLE::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub_control, const QWidget* widget) const {
    if (control == CC_ComboBox && sub_control == SC_ComboBoxArrow && offers_no_choice(widget)) {
        return {};
    }
    return QProxyStyle::subControlRect(control, option, sub_control, widget);
}

int VEXQ_PROXY_STYLE::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* return_data) const {
    if (hint == SH_DialogButtonLayout || hint == SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, return_data);
}
