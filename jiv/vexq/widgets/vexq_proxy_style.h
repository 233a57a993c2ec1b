#pragma once

#include <QProxyStyle>

#include "jiv/vexq/vexq_export.h"

// The style of the framework's applications: Fusion, except that the handles between docks look like splitters, a
// disabled combo box without a choice has no arrow, and dialog buttons have no icons and put OK before Cancel.
//
//     QApplication::setStyle(new VEXQ_PROXY_STYLE);
class VEXQ_EXPORT VEXQ_PROXY_STYLE : public QProxyStyle {
public:
    VEXQ_PROXY_STYLE();
    ~VEXQ_PROXY_STYLE() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub_control,
                         const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* return_data = nullptr) const override;
};
