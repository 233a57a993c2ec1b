// The defaults of the named drawing resources, one row for each enumerator. generate_resources.py writes the rows.
#pragma once

#include <QFont>
#include <QPalette>
#include <span>

#include "jiv/vexq/resources/vexq_gdi_auto.h"
#include "jiv/vexq/resources/vexq_gdi_manager.h"

struct VEXQ_COLOR_ROW {
    VEXQ_COLOR_RESOURCE resource;
    const char* name;
    bool is_windows;  // taken from the palette at every lookup
    bool is_customisable;
    const char* color;  // as QColor reads it; empty where the palette decides

    // For other than windows colours: unless it is WindowText, the default is this role's when the registry is built.
    QPalette::ColorRole role;
};

struct VEXQ_PEN_ROW {
    VEXQ_PEN_RESOURCE resource;
    const char* name;
    VEXQ_COLOR_RESOURCE color;
    Qt::PenStyle style;
    Qt::PenCapStyle cap;
    Qt::PenJoinStyle join;
    int width;
};

struct VEXQ_BRUSH_ROW {
    VEXQ_BRUSH_RESOURCE resource;
    VEXQ_COLOR_RESOURCE color;
    Qt::BrushStyle style;
};

struct VEXQ_FONT_ROW {
    VEXQ_FONT_RESOURCE resource;
    const char* name;
    bool can_change;
    VEXQ_COLOR_RESOURCE text_color;
    VEXQ_COLOR_RESOURCE background_color;
    int point_size;
    bool bold;
    bool italic;
    bool underline;
    bool strike_out;
    bool fixed_pitch;
    QFont::StyleHint style_hint;
    const char* family;
};

std::span<const VEXQ_COLOR_ROW> vexq_color_table();
std::span<const VEXQ_PEN_ROW> vexq_pen_table();
std::span<const VEXQ_BRUSH_ROW> vexq_brush_table();
std::span<const VEXQ_FONT_ROW> vexq_font_table();
