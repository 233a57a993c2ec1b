// The attributes of pens and fonts that the registry keeps, saves and tells custom objects apart by.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

struct VEXQ_PEN_ATTRIBUTES {
    static VEXQ_PEN_ATTRIBUTES of(const QPen& pen);
    QPen make_pen() const;

    Qt::PenStyle style;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
    int width;
    QColor color;
};

struct VEXQ_FONT_ATTRIBUTES {
    static VEXQ_FONT_ATTRIBUTES of(const QFont& font);

    // The font's other properties, such as kerning, stay.
    void apply_to(QFont& font) const;

    int point_size;
    bool bold;
    bool italic;
    bool underline;
    bool strike_out;
    bool fixed_pitch;
    QFont::StyleHint style_hint;
    QString family;
};
