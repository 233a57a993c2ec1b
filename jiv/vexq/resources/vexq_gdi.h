// Light handles on colours, pens, brushes and fonts, cheap enough to make in a paint event.
//
//     painter.setPen(VEXQ_PEN(VEXQ_RECT_TRACKER_DOTTED_PEN));
//     painter.setFont(VEXQ_FONT(VEXQ_GUI_BOLD_FONT));
//
// A resource handle names a row of data/*.csv and shows every change that the static functions make to it. A custom
// handle has attributes of its own; setting an attribute of a resource handle makes it custom. The two kinds never
// compare equal. The Qt objects belong to the registry (vexq_gdi_manager.h) and are shared: do not change them.
//
// The handle stands on the LEFT of its stream operators: "pen << stream" writes it and "pen >> stream" reads it.
// An enumerator without a row, and a stream of another version, are internal errors. GUI thread only.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <set>

#include "jiv/vexq/resources/vexq_gdi_auto.h"
#include "jiv/vexq/vexq_export.h"

class QDataStream;
struct VEXQ_FONT_ATTRIBUTES;
struct VEXQ_PEN_ATTRIBUTES;

// A named colour is fixed, customisable, or a "windows" colour, which follows the application's palette.
class VEXQ_EXPORT VEXQ_COLOR {
public:
    VEXQ_COLOR(VEXQ_COLOR_RESOURCE color = VEXQ_WINDOW_TEXT_COLOR) : m_resource(color) {}
    VEXQ_COLOR(const QColor& color) : m_color(color) {}
    VEXQ_COLOR(const VEXQ_COLOR&) = default;
    VEXQ_COLOR& operator=(const VEXQ_COLOR&) = default;
    virtual ~VEXQ_COLOR() = default;

    virtual QDataStream& operator<<(QDataStream& stream) const;
    virtual QDataStream& operator>>(QDataStream& stream);
    bool operator==(const VEXQ_COLOR& rhs) const;

    QColor get_color() const;
    operator QColor() const { return get_color(); }

    // VEXQ_MIN_COLOR for a custom colour.
    VEXQ_COLOR_RESOURCE get_color_resource() const { return m_resource; }

    void set_color(const QColor& color);
    void set_color(VEXQ_COLOR_RESOURCE color);

    // The value to which reset_colors() returns.
    static QColor get_default_color(VEXQ_COLOR_RESOURCE color);

    // Changes a customisable colour for every handle. A windows colour stays as it is; a fixed one is an internal
    // error.
    static void set_default_color(VEXQ_COLOR_RESOURCE color, const QColor& value);
    static bool can_change_default_color(VEXQ_COLOR_RESOURCE color);

    // Both end by refreshing the pens and brushes. The set must not be empty; alpha is not saved.
    static void reset_colors(const std::set<VEXQ_COLOR_RESOURCE>& color_set);
    static void save_colors_in_registry();

    // Named pens and brushes keep their colour's old value after a change of it, or of the palette, until this call.
    static void refresh_pen_and_brush_colors();

private:
    VEXQ_COLOR_RESOURCE m_resource = VEXQ_MIN_COLOR;
    QColor m_color{0, 0, 0};  // of a custom colour
};

// Of a QPen only the style, cap, join, whole width and colour are kept.
class VEXQ_EXPORT VEXQ_PEN {
public:
    VEXQ_PEN(VEXQ_PEN_RESOURCE pen = VEXQ_WINDOW_TEXT_PEN);
    VEXQ_PEN(const QPen& pen);
    VEXQ_PEN(const VEXQ_PEN& rhs);
    VEXQ_PEN& operator=(const VEXQ_PEN&) = default;
    virtual ~VEXQ_PEN() = default;

    virtual QDataStream& operator<<(QDataStream& stream) const;
    virtual QDataStream& operator>>(QDataStream& stream);
    bool operator==(const VEXQ_PEN& rhs) const;

    QPen* get_pen() const { return m_pen; }
    operator const QPen&() const;
    operator QPen*() const { return m_pen; }

    // VEXQ_MIN_PEN for a custom pen.
    VEXQ_PEN_RESOURCE get_pen_resource() const { return m_resource; }
    VEXQ_COLOR get_color() const;
    Qt::PenStyle get_style() const;
    Qt::PenCapStyle get_cap_style() const;
    int get_width() const;

    void set_pen(const QPen& pen);
    void set_pen(VEXQ_PEN_RESOURCE pen);

    // get_color() goes on naming a named colour, but the QPen keeps the value that it has now.
    void set_color(VEXQ_COLOR color);
    void set_style(Qt::PenStyle style);
    void set_width(int width);

    // Change a named pen for every handle. The width must not be negative.
    static void set_default_pen_color(VEXQ_PEN_RESOURCE pen, VEXQ_COLOR_RESOURCE color);
    static void set_default_pen_width(VEXQ_PEN_RESOURCE pen, int width);
    static void save_pens_in_registry();

private:
    const QPen& referenced() const;
    void become_custom(const VEXQ_PEN_ATTRIBUTES& attributes);

    VEXQ_PEN_RESOURCE m_resource = VEXQ_MIN_PEN;
    QPen* m_pen = nullptr;
    VEXQ_COLOR m_color;  // of a custom pen
};

// A pattern in one colour: gradients and textures are not kept.
class VEXQ_EXPORT VEXQ_BRUSH {
public:
    VEXQ_BRUSH(VEXQ_BRUSH_RESOURCE brush = VEXQ_WINDOW_BACKGROUND_BRUSH);
    VEXQ_BRUSH(const QBrush& brush);

    // get_color() goes on naming a named colour, but the QBrush keeps the value that it has now.
    VEXQ_BRUSH(Qt::BrushStyle style, VEXQ_COLOR color);
    VEXQ_BRUSH(const VEXQ_BRUSH&) = default;
    VEXQ_BRUSH& operator=(const VEXQ_BRUSH&) = default;
    virtual ~VEXQ_BRUSH() = default;

    // The style of a custom brush is not written: it is read back solid.
    virtual QDataStream& operator<<(QDataStream& stream) const;
    virtual QDataStream& operator>>(QDataStream& stream);
    bool operator==(const VEXQ_BRUSH& rhs) const;

    QBrush* get_brush() const { return m_brush; }
    operator const QBrush&() const;
    operator QBrush*() const { return m_brush; }

    // VEXQ_MIN_BRUSH for a custom brush.
    VEXQ_BRUSH_RESOURCE get_brush_resource() const { return m_resource; }
    VEXQ_COLOR get_color() const;
    Qt::BrushStyle get_style() const;

    void set_brush(const QBrush& brush);
    void set_brush(VEXQ_BRUSH_RESOURCE brush);

    // These two take the colour's present value and forget its name.
    void set_brush(Qt::BrushStyle style, VEXQ_COLOR color);
    void set_color(VEXQ_COLOR color);
    void set_style(Qt::BrushStyle style);

    // Changes a named brush for every handle. Brushes are never saved.
    static void set_default_brush_color(VEXQ_BRUSH_RESOURCE brush, VEXQ_COLOR_RESOURCE color);

private:
    const QBrush& referenced() const;
    void become_custom(Qt::BrushStyle style, const QColor& color);

    VEXQ_BRUSH_RESOURCE m_resource = VEXQ_MIN_BRUSH;
    QBrush* m_brush = nullptr;
    VEXQ_COLOR m_color;  // of a custom brush
};

// A font with the colours of its text and background.
class VEXQ_EXPORT VEXQ_FONT {
public:
    VEXQ_FONT(VEXQ_FONT_RESOURCE font = VEXQ_GUI_FONT);
    VEXQ_FONT(const VEXQ_FONT&) = default;
    VEXQ_FONT& operator=(const VEXQ_FONT&) = default;
    virtual ~VEXQ_FONT() = default;

    virtual QDataStream& operator<<(QDataStream& stream) const;
    virtual QDataStream& operator>>(QDataStream& stream);
    bool operator==(const VEXQ_FONT& rhs) const;

    QFont* get_font() const { return m_font; }
    operator const QFont&() const;
    operator QFont*() const { return m_font; }

    QString get_face_name() const;
    int get_point_size() const;
    bool get_bold() const;
    bool get_italic() const;
    VEXQ_COLOR get_text_color() const;
    VEXQ_COLOR get_background_color() const;

    void set_font(VEXQ_FONT_RESOURCE font);

    // Underline, strike-out, pitch and style hint stay. Setters take a colour's present value and forget its name.
    void set_font(VEXQ_COLOR text_color, VEXQ_COLOR background_color, const QString& face_name, int point_size,
                  bool bold, bool italic);
    void set_face_name(const QString& face_name);  // not empty
    void set_point_size(int point_size);
    void set_bold(bool bold);
    void set_italic(bool italic);
    void set_text_color(VEXQ_COLOR color);
    void set_background_color(VEXQ_COLOR color);

    // A custom font with the named one's default family, size, weight, slant and colours.
    static VEXQ_FONT get_default_font(VEXQ_FONT_RESOURCE resource);

    // Gives a named font the family, size, weight and slant of `font`. Colours that differ go to
    // VEXQ_COLOR::set_default_color(), and so change for all their users.
    static void set_default_font(VEXQ_FONT_RESOURCE resource, const VEXQ_FONT* font);

    // Whether a settings dialog should offer the font; set_default_font() does not ask.
    static bool can_change_default_font(VEXQ_FONT_RESOURCE resource);

    // The set must not be empty. The values of the fonts' colours are not reset.
    static void reset_fonts(const std::set<VEXQ_FONT_RESOURCE>& font_set);

    // Saves the colours too.
    static void save_fonts_in_registry();

private:
    const QFont& referenced() const;
    void become_custom(const VEXQ_FONT_ATTRIBUTES& attributes);

    VEXQ_FONT_RESOURCE m_resource = VEXQ_MIN_FONT;
    QFont* m_font = nullptr;
    VEXQ_COLOR m_text_color;  // these two of a custom font
    VEXQ_COLOR m_background_color;
};
