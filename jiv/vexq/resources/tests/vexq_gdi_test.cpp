#include "jiv/vexq/resources/vexq_gdi.h"

#include <QDataStream>

#include "jiv/vexq/resources/tests/registry_test.h"
#include "testing/internal_error.h"

namespace {

using Handles = REGISTRY_TEST;

template <typename HANDLE>
QByteArray written(const HANDLE& handle) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    handle << stream;
    return bytes;
}

template <typename HANDLE>
HANDLE read_into(HANDLE handle, const QByteArray& bytes) {
    QDataStream stream(bytes);
    handle >> stream;
    EXPECT_TRUE(stream.atEnd());
    return handle;
}

template <typename... ITEMS>
QByteArray bytes_of(const ITEMS&... items) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    (stream << ... << items);
    return bytes;
}

TEST_F(Handles, ACustomColorNeverEqualsANamedOne) {
    VEXQ_COLOR color(QColor(255, 0, 0));
    EXPECT_NE(color, VEXQ_COLOR(VEXQ_RED_COLOR));
    EXPECT_NE(color, VEXQ_COLOR(QColor(254, 0, 0)));
    color.set_color(VEXQ_BLUE_COLOR);
    EXPECT_EQ(color, VEXQ_COLOR(VEXQ_BLUE_COLOR));
    color.set_color(QColor(1, 2, 3));
    EXPECT_EQ(color, VEXQ_COLOR(QColor(1, 2, 3)));
}

TEST_F(Handles, ChangingANamedPenReachesItsHandlesButNotTheirCustomCopies) {
    const VEXQ_PEN named(VEXQ_RECT_TRACKER_DOTTED_PEN);
    VEXQ_PEN custom = named;
    custom.set_width(3);
    VEXQ_PEN::set_default_pen_width(VEXQ_RECT_TRACKER_DOTTED_PEN, 5);
    VEXQ_PEN::set_default_pen_color(VEXQ_RECT_TRACKER_DOTTED_PEN, VEXQ_RED_COLOR);

    EXPECT_EQ(*named.get_pen(), QPen(Qt::red, 5, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin));
    EXPECT_EQ(named.get_color().get_color_resource(), VEXQ_RED_COLOR);
    EXPECT_EQ(custom.get_pen_resource(), VEXQ_MIN_PEN);
    EXPECT_EQ(*custom.get_pen(),
              QPen(QApplication::palette().highlight().color(), 3, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin));
    EXPECT_EQ(custom.get_color().get_color_resource(), VEXQ_WINDOW_HIGHLIGHT_COLOR);
}

TEST_F(Handles, CustomPensShareAnObjectOnlyWhenEveryAttributeAgrees) {
    const QPen model(Qt::red, 1, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin);
    VEXQ_PEN derived(VEXQ_BLACK_PEN);
    derived.set_style(Qt::DashLine);
    derived.set_color(VEXQ_RED_COLOR);
    EXPECT_EQ(derived.get_pen(), VEXQ_PEN(model).get_pen());
    EXPECT_NE(derived, VEXQ_PEN(model)) << "only one of them knows its colour's name";

    for (const QPen& other : {QPen(QColor(255, 0, 0, 9), 1, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin),
                              QPen(Qt::red, 2, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin),
                              QPen(Qt::red, 1, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin),
                              QPen(Qt::red, 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin),
                              QPen(Qt::red, 1, Qt::DashLine, Qt::SquareCap, Qt::RoundJoin)}) {
        EXPECT_EQ(*VEXQ_PEN(other).get_pen(), other);
        EXPECT_NE(VEXQ_PEN(other), VEXQ_PEN(model));
    }
}

TEST_F(Handles, ABrushKeepsItsColorsNameUntilTheColorIsSet) {
    VEXQ_BRUSH brush(VEXQ_RED_BRUSH);
    brush.set_style(Qt::CrossPattern);
    EXPECT_EQ(brush, VEXQ_BRUSH(Qt::CrossPattern, VEXQ_RED_COLOR));
    EXPECT_EQ(brush.get_color().get_color_resource(), VEXQ_RED_COLOR);
    brush.set_color(VEXQ_BLUE_COLOR);
    EXPECT_EQ(brush, VEXQ_BRUSH(QBrush(Qt::blue, Qt::CrossPattern)));

    brush.set_brush(VEXQ_RED_BRUSH);
    VEXQ_BRUSH::set_default_brush_color(VEXQ_RED_BRUSH, VEXQ_GREEN_COLOR);
    EXPECT_EQ(*brush.get_brush(), QBrush(Qt::green));
    EXPECT_EQ(brush.get_color().get_color_resource(), VEXQ_GREEN_COLOR);
}

TEST_F(Handles, AFontSetterChangesOneAttributeAndKeepsTheRest) {
    VEXQ_FONT font(VEXQ_GUI_UNDERLINE_FONT);
    font.set_bold(true);
    EXPECT_NE(font, VEXQ_FONT(VEXQ_GUI_BOLD_UNDERLINE_FONT));
    font.set_italic(true);
    font.set_point_size(13);
    font.set_face_name("Other");
    EXPECT_EQ(font.get_text_color().get_color_resource(), VEXQ_WINDOW_TEXT_COLOR);
    font.set_text_color(VEXQ_RED_COLOR);
    EXPECT_EQ(font.get_background_color().get_color_resource(), VEXQ_WINDOW_BACKGROUND_COLOR);
    font.set_background_color(VEXQ_BLUE_COLOR);

    VEXQ_FONT at_once(VEXQ_GUI_UNDERLINE_FONT);
    at_once.set_font(QColor(Qt::red), VEXQ_BLUE_COLOR, "Other", 13, true, true);
    EXPECT_EQ(font, at_once);
    EXPECT_EQ(font.get_font(), at_once.get_font());
    EXPECT_TRUE(font.get_font()->underline());
    EXPECT_FALSE(VEXQ_FONT(VEXQ_GUI_UNDERLINE_FONT).get_bold());
}

TEST_F(Handles, StreamsHaveAFixedLayout) {
    const QByteArray unused_color = bytes_of(1, 20, QColor(Qt::black));
    const VEXQ_PEN pen(VEXQ_RED_PEN);
    const VEXQ_FONT font(VEXQ_TOOLTIP_FONT);
    EXPECT_EQ(written(VEXQ_COLOR(QColor(1, 2, 3))), bytes_of(1, 0, QColor(1, 2, 3)));
    EXPECT_EQ(written(pen), bytes_of(1, 5, 1, *pen.get_pen()) + unused_color);
    EXPECT_EQ(written(VEXQ_BRUSH(VEXQ_HOLLOW_BRUSH)), bytes_of(1, 17) + unused_color);
    EXPECT_EQ(written(font), bytes_of(1, 5, 1, *font.get_font()) + unused_color + unused_color);
}

TEST_F(Handles, AHandleReadFromAStreamRefersToTheRegistrysObject) {
    for (const VEXQ_PEN& pen : {VEXQ_PEN(VEXQ_RED_PEN), VEXQ_PEN(QPen(Qt::cyan, 4, Qt::DotLine))}) {
        const VEXQ_PEN read = read_into(VEXQ_PEN(VEXQ_BLUE_PEN), written(pen));
        EXPECT_TRUE(read == pen && read.get_pen() == pen.get_pen());
    }
    VEXQ_FONT custom(VEXQ_TABLE_MONOSPACE_FONT);
    custom.set_text_color(VEXQ_RED_COLOR);
    for (const VEXQ_FONT& font : {VEXQ_FONT(VEXQ_TOOLTIP_FONT), custom}) {
        const VEXQ_FONT read = read_into(VEXQ_FONT(), written(font));
        EXPECT_TRUE(read == font && read.get_font() == font.get_font());
    }
    EXPECT_EQ(read_into(VEXQ_BRUSH(), written(VEXQ_BRUSH(VEXQ_HOLLOW_BRUSH))).get_style(), Qt::NoBrush);
    EXPECT_EQ(read_into(VEXQ_BRUSH(), written(VEXQ_BRUSH(Qt::CrossPattern, VEXQ_RED_COLOR))),
              VEXQ_BRUSH(Qt::SolidPattern, VEXQ_RED_COLOR));
}

TEST_F(Handles, MisuseIsAnInternalError) {
    const QByteArray newer = bytes_of(2, 1);
    EXPECT_INTERNAL_ERROR(read_into(VEXQ_COLOR(), newer), "Error in VEXQ_COLOR::operator >>");
    EXPECT_INTERNAL_ERROR(read_into(VEXQ_PEN(), newer), "Error at VEXQ_PEN::operator >>");
    EXPECT_INTERNAL_ERROR(read_into(VEXQ_BRUSH(), newer), "Error in VEXQ_BRUSH::operator >>");
    EXPECT_INTERNAL_ERROR(read_into(VEXQ_FONT(), newer), "Error at VEXQ_FONT::operator >>");
    EXPECT_INTERNAL_ERROR(VEXQ_COLOR().set_color(VEXQ_MIN_COLOR), "color != VEXQ_MIN_COLOR");
    EXPECT_INTERNAL_ERROR(VEXQ_PEN{VEXQ_MIN_PEN}, "pen != VEXQ_MIN_PEN");
    EXPECT_INTERNAL_ERROR(VEXQ_BRUSH{VEXQ_MIN_BRUSH}, "brush != VEXQ_MIN_BRUSH");
    EXPECT_INTERNAL_ERROR(VEXQ_FONT{VEXQ_MIN_FONT}, "font != VEXQ_MIN_FONT");
    EXPECT_INTERNAL_ERROR(VEXQ_FONT().set_face_name(""), "!face_name.isEmpty()");
    EXPECT_INTERNAL_ERROR(VEXQ_PEN::set_default_pen_width(VEXQ_RED_PEN, -1), "width >= 0");
    EXPECT_INTERNAL_ERROR(VEXQ_FONT::set_default_font(VEXQ_GUI_FONT, nullptr), "font != NULL");
    EXPECT_INTERNAL_ERROR(VEXQ_COLOR::reset_colors({}), "!color_set.empty()");
    EXPECT_INTERNAL_ERROR(VEXQ_FONT::reset_fonts({}), "!font_set.empty()");

    // Numbers in the gaps of the tables, past their ends and below them have no records.
    EXPECT_INTERNAL_ERROR(VEXQ_COLOR(static_cast<VEXQ_COLOR_RESOURCE>(544)).get_color(), "i != m_colors.end()");
    EXPECT_INTERNAL_ERROR(VEXQ_COLOR(static_cast<VEXQ_COLOR_RESOURCE>(-2)).get_color(), "i != m_colors.end()");
    EXPECT_INTERNAL_ERROR(VEXQ_PEN(static_cast<VEXQ_PEN_RESOURCE>(111)), "i != m_pens.end()");
    EXPECT_INTERNAL_ERROR(VEXQ_BRUSH(static_cast<VEXQ_BRUSH_RESOURCE>(53)), "i != m_brushes.end()");
    EXPECT_INTERNAL_ERROR(VEXQ_FONT(static_cast<VEXQ_FONT_RESOURCE>(5000)), "i != m_fonts.end()");
}

}  // namespace
