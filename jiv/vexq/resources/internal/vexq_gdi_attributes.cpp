#include "jiv/vexq/resources/internal/vexq_gdi_attributes.h"

VEXQ_PEN_ATTRIBUTES VEXQ_PEN_ATTRIBUTES::of(const QPen& pen) {
    return {pen.style(), pen.capStyle(), pen.joinStyle(), pen.width(), pen.color()};
}

QPen VEXQ_PEN_ATTRIBUTES::make_pen() const {
    QPen pen(color, 1, style, cap, join);
    pen.setWidth(width);  // unlike the constructor, this refuses a negative width
    return pen;
}

VEXQ_FONT_ATTRIBUTES VEXQ_FONT_ATTRIBUTES::of(const QFont& font) {
    return {font.pointSize(), font.bold(),       font.italic(),    font.underline(),
            font.strikeOut(), font.fixedPitch(), font.styleHint(), font.family()};
}

void VEXQ_FONT_ATTRIBUTES::apply_to(QFont& font) const {
    font.setPointSize(point_size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike_out);
    font.setFixedPitch(fixed_pitch);
    font.setStyleHint(style_hint, QFont::PreferDefault);
    font.setFamily(family);
}
