#include "jiv/vexq/resources/vexq_gdi.h"

#include <QDataStream>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/internal/vexq_gdi_registry.h"

namespace {

constexpr qint32 STREAM_VERSION = 1;

VEXQ_GDI_MANAGER& registry() {
    return VEXQ_GDI_MANAGER::get_instance();
}

VEXQ_COLOR bound_to(VEXQ_COLOR_RESOURCE color) {
    VEXQ_CHECK(color != VEXQ_MIN_COLOR);
    return color;
}

// The attributes of a pen or font, with one of them replaced.
template <typename OBJECT, typename ATTRIBUTES, typename VALUE>
ATTRIBUTES changed(const OBJECT& object, VALUE ATTRIBUTES::*attribute, const VALUE& value) {
    ATTRIBUTES attributes = ATTRIBUTES::of(object);
    attributes.*attribute = value;
    return attributes;
}

void write_resource(QDataStream& stream, qint32 resource) {
    stream << STREAM_VERSION << resource;
}

template <typename RESOURCE>
RESOURCE read_resource(QDataStream& stream, const char* wrong_version_text) {
    qint32 version = 0;
    qint32 resource = 0;
    stream >> version;
    VEXQ_CHECK_TEXT(version == STREAM_VERSION, wrong_version_text);
    stream >> resource;
    return static_cast<RESOURCE>(resource);
}

template <typename OBJECT>
void write_optional(QDataStream& stream, const OBJECT* object) {
    stream << qint32{object != nullptr};
    if (object != nullptr) {
        stream << *object;
    }
}

// A default object where none was written.
template <typename OBJECT>
OBJECT read_optional(QDataStream& stream) {
    qint32 is_present = 0;
    OBJECT object;
    stream >> is_present;
    if (is_present != 0) {
        stream >> object;
    }
    return object;
}

}  // namespace

// VEXQ_COLOR

QDataStream& VEXQ_COLOR::operator<<(QDataStream& stream) const {
    write_resource(stream, m_resource);
    return stream << m_color;
}

QDataStream& VEXQ_COLOR::operator>>(QDataStream& stream) {
    m_resource = read_resource<VEXQ_COLOR_RESOURCE>(stream, "Error in VEXQ_COLOR::operator >>");
    return stream >> m_color;
}

bool VEXQ_COLOR::operator==(const VEXQ_COLOR& rhs) const {
    return m_resource == rhs.m_resource && (m_resource != VEXQ_MIN_COLOR || m_color == rhs.m_color);
}

QColor VEXQ_COLOR::get_color() const {
    return m_resource == VEXQ_MIN_COLOR ? m_color : registry().get_color(m_resource);
}

void VEXQ_COLOR::set_color(const QColor& color) {
    m_resource = VEXQ_MIN_COLOR;
    m_color = color;
}

void VEXQ_COLOR::set_color(VEXQ_COLOR_RESOURCE color) {
    VEXQ_CHECK(color != VEXQ_MIN_COLOR);
    m_resource = color;
}

QColor VEXQ_COLOR::get_default_color(VEXQ_COLOR_RESOURCE color) {
    return registry().get_default_color(color);
}

void VEXQ_COLOR::set_default_color(VEXQ_COLOR_RESOURCE color, const QColor& value) {
    registry().set_default_color(color, value);
}

bool VEXQ_COLOR::can_change_default_color(VEXQ_COLOR_RESOURCE color) {
    return registry().can_change_default_color(color);
}

void VEXQ_COLOR::reset_colors(const std::set<VEXQ_COLOR_RESOURCE>& color_set) {
    registry().reset_colors(color_set);
}

void VEXQ_COLOR::save_colors_in_registry() {
    registry().save_colors();
}

void VEXQ_COLOR::refresh_pen_and_brush_colors() {
    registry().refresh_pen_and_brush_colors();
}

// VEXQ_PEN

VEXQ_PEN::VEXQ_PEN(VEXQ_PEN_RESOURCE pen) {
    set_pen(pen);
}

VEXQ_PEN::VEXQ_PEN(const QPen& pen) {
    set_pen(pen);
}

VEXQ_PEN::VEXQ_PEN(const VEXQ_PEN& rhs) : m_resource(rhs.m_resource), m_pen(rhs.m_pen), m_color(rhs.m_color) {
    if (m_resource == VEXQ_MIN_PEN) {
        VEXQ_CHECK(rhs.m_pen != NULL);
        become_custom(VEXQ_PEN_ATTRIBUTES::of(*rhs.m_pen));
    }
}

QDataStream& VEXQ_PEN::operator<<(QDataStream& stream) const {
    write_resource(stream, m_resource);
    write_optional(stream, m_pen);
    return m_color << stream;
}

QDataStream& VEXQ_PEN::operator>>(QDataStream& stream) {
    m_resource = read_resource<VEXQ_PEN_RESOURCE>(stream, "Error at VEXQ_PEN::operator >>");
    const auto pen = read_optional<QPen>(stream);
    m_pen = m_resource == VEXQ_MIN_PEN ? registry().get_custom_pen(VEXQ_PEN_ATTRIBUTES::of(pen))
                                       : registry().get_pen(m_resource);
    return m_color >> stream;
}

bool VEXQ_PEN::operator==(const VEXQ_PEN& rhs) const {
    // Custom pens of equal attributes are one object.
    return m_resource == rhs.m_resource &&
           (m_resource != VEXQ_MIN_PEN || (m_color == rhs.m_color && m_pen == rhs.m_pen));
}

VEXQ_PEN::operator const QPen&() const {
    return referenced();
}

VEXQ_COLOR VEXQ_PEN::get_color() const {
    return m_resource == VEXQ_MIN_PEN ? m_color : bound_to(registry().get_pen_color_resource(m_resource));
}

Qt::PenStyle VEXQ_PEN::get_style() const {
    return referenced().style();
}

Qt::PenCapStyle VEXQ_PEN::get_cap_style() const {
    return referenced().capStyle();
}

int VEXQ_PEN::get_width() const {
    return referenced().width();
}

void VEXQ_PEN::set_pen(const QPen& pen) {
    become_custom(VEXQ_PEN_ATTRIBUTES::of(pen));
    m_color = pen.color();
}

void VEXQ_PEN::set_pen(VEXQ_PEN_RESOURCE pen) {
    VEXQ_CHECK(pen != VEXQ_MIN_PEN);
    m_resource = pen;
    m_pen = registry().get_pen(pen);
}

void VEXQ_PEN::set_color(VEXQ_COLOR color) {
    become_custom(changed(referenced(), &VEXQ_PEN_ATTRIBUTES::color, color.get_color()));
    m_color = color;
}

void VEXQ_PEN::set_style(Qt::PenStyle style) {
    become_custom(changed(referenced(), &VEXQ_PEN_ATTRIBUTES::style, style));
}

void VEXQ_PEN::set_width(int width) {
    become_custom(changed(referenced(), &VEXQ_PEN_ATTRIBUTES::width, width));
}

void VEXQ_PEN::set_default_pen_color(VEXQ_PEN_RESOURCE pen, VEXQ_COLOR_RESOURCE color) {
    registry().set_default_pen_color(pen, color);
}

void VEXQ_PEN::set_default_pen_width(VEXQ_PEN_RESOURCE pen, int width) {
    registry().set_default_pen_width(pen, width);
}

void VEXQ_PEN::save_pens_in_registry() {
    registry().save_pens();
}

const QPen& VEXQ_PEN::referenced() const {
    VEXQ_CHECK(m_pen != NULL);
    return *m_pen;
}

void VEXQ_PEN::become_custom(const VEXQ_PEN_ATTRIBUTES& attributes) {
    m_color = get_color();
    m_resource = VEXQ_MIN_PEN;
    m_pen = registry().get_custom_pen(attributes);
}

// VEXQ_BRUSH

VEXQ_BRUSH::VEXQ_BRUSH(VEXQ_BRUSH_RESOURCE brush) {
    set_brush(brush);
}

VEXQ_BRUSH::VEXQ_BRUSH(const QBrush& brush) {
    set_brush(brush);
}

VEXQ_BRUSH::VEXQ_BRUSH(Qt::BrushStyle style, VEXQ_COLOR color) : m_color(color) {
    become_custom(style, color.get_color());
}

QDataStream& VEXQ_BRUSH::operator<<(QDataStream& stream) const {
    write_resource(stream, m_resource);
    return m_color << stream;
}

QDataStream& VEXQ_BRUSH::operator>>(QDataStream& stream) {
    m_resource = read_resource<VEXQ_BRUSH_RESOURCE>(stream, "Error in VEXQ_BRUSH::operator >>");
    m_color >> stream;
    m_brush = m_resource == VEXQ_MIN_BRUSH ? registry().get_custom_brush(Qt::SolidPattern, m_color.get_color())
                                           : registry().get_brush(m_resource);
    return stream;
}

bool VEXQ_BRUSH::operator==(const VEXQ_BRUSH& rhs) const {
    // Custom brushes of equal attributes are one object.
    return m_resource == rhs.m_resource &&
           (m_resource != VEXQ_MIN_BRUSH || (m_color == rhs.m_color && m_brush == rhs.m_brush));
}

VEXQ_BRUSH::operator const QBrush&() const {
    return referenced();
}

VEXQ_COLOR VEXQ_BRUSH::get_color() const {
    return m_resource == VEXQ_MIN_BRUSH ? m_color : bound_to(registry().get_brush_color_resource(m_resource));
}

Qt::BrushStyle VEXQ_BRUSH::get_style() const {
    return referenced().style();
}

void VEXQ_BRUSH::set_brush(const QBrush& brush) {
    set_brush(brush.style(), brush.color());
}

void VEXQ_BRUSH::set_brush(VEXQ_BRUSH_RESOURCE brush) {
    VEXQ_CHECK(brush != VEXQ_MIN_BRUSH);
    m_resource = brush;
    m_brush = registry().get_brush(brush);
}

void VEXQ_BRUSH::set_brush(Qt::BrushStyle style, VEXQ_COLOR color) {
    const QColor value = color.get_color();
    become_custom(style, value);
    m_color = value;
}

void VEXQ_BRUSH::set_color(VEXQ_COLOR color) {
    set_brush(get_style(), color);
}

void VEXQ_BRUSH::set_style(Qt::BrushStyle style) {
    become_custom(style, referenced().color());
}

void VEXQ_BRUSH::set_default_brush_color(VEXQ_BRUSH_RESOURCE brush, VEXQ_COLOR_RESOURCE color) {
    registry().set_default_brush_color(brush, color);
}

const QBrush& VEXQ_BRUSH::referenced() const {
    VEXQ_CHECK(m_brush != NULL);
    return *m_brush;
}

void VEXQ_BRUSH::become_custom(Qt::BrushStyle style, const QColor& color) {
    m_color = get_color();
    m_resource = VEXQ_MIN_BRUSH;
    m_brush = registry().get_custom_brush(style, color);
}

// VEXQ_FONT

VEXQ_FONT::VEXQ_FONT(VEXQ_FONT_RESOURCE font) {
    set_font(font);
}

QDataStream& VEXQ_FONT::operator<<(QDataStream& stream) const {
    write_resource(stream, m_resource);
    write_optional(stream, m_font);
    m_text_color << stream;
    return m_background_color << stream;
}

QDataStream& VEXQ_FONT::operator>>(QDataStream& stream) {
    m_resource = read_resource<VEXQ_FONT_RESOURCE>(stream, "Error at VEXQ_FONT::operator >>");
    const auto font = read_optional<QFont>(stream);
    m_font = m_resource == VEXQ_MIN_FONT ? registry().get_custom_font(VEXQ_FONT_ATTRIBUTES::of(font))
                                         : registry().get_font(m_resource);
    m_text_color >> stream;
    return m_background_color >> stream;
}

bool VEXQ_FONT::operator==(const VEXQ_FONT& rhs) const {
    if (m_resource != VEXQ_MIN_FONT || rhs.m_resource != VEXQ_MIN_FONT) {
        return m_resource == rhs.m_resource;
    }
    VEXQ_CHECK(rhs.m_font != NULL);
    return m_text_color == rhs.m_text_color && m_background_color == rhs.m_background_color &&
           referenced() == *rhs.m_font;
}

VEXQ_FONT::operator const QFont&() const {
    return referenced();
}

QString VEXQ_FONT::get_face_name() const {
    return referenced().family();
}

int VEXQ_FONT::get_point_size() const {
    return referenced().pointSize();
}

bool VEXQ_FONT::get_bold() const {
    return referenced().bold();
}

bool VEXQ_FONT::get_italic() const {
    return referenced().italic();
}

VEXQ_COLOR VEXQ_FONT::get_text_color() const {
    if (m_resource == VEXQ_MIN_FONT) {
        return m_text_color;
    }
    VEXQ_COLOR_RESOURCE color = VEXQ_MIN_COLOR;
    registry().get_font(m_resource, &color, nullptr);
    return bound_to(color);
}

VEXQ_COLOR VEXQ_FONT::get_background_color() const {
    if (m_resource == VEXQ_MIN_FONT) {
        return m_background_color;
    }
    VEXQ_COLOR_RESOURCE color = VEXQ_MIN_COLOR;
    registry().get_font(m_resource, nullptr, &color);
    return bound_to(color);
}

void VEXQ_FONT::set_font(VEXQ_FONT_RESOURCE font) {
    VEXQ_CHECK(font != VEXQ_MIN_FONT);
    m_resource = font;
    m_font = registry().get_font(font);
}

void VEXQ_FONT::set_font(VEXQ_COLOR text_color, VEXQ_COLOR background_color, const QString& face_name, int point_size,
                         bool bold, bool italic) {
    auto attributes = VEXQ_FONT_ATTRIBUTES::of(referenced());
    attributes.family = face_name;
    attributes.point_size = point_size;
    attributes.bold = bold;
    attributes.italic = italic;
    become_custom(attributes);
    m_text_color = text_color.get_color();
    m_background_color = background_color.get_color();
}

void VEXQ_FONT::set_face_name(const QString& face_name) {
    VEXQ_CHECK(!face_name.isEmpty());
    become_custom(changed(referenced(), &VEXQ_FONT_ATTRIBUTES::family, face_name));
}

void VEXQ_FONT::set_point_size(int point_size) {
    become_custom(changed(referenced(), &VEXQ_FONT_ATTRIBUTES::point_size, point_size));
}

void VEXQ_FONT::set_bold(bool bold) {
    become_custom(changed(referenced(), &VEXQ_FONT_ATTRIBUTES::bold, bold));
}

void VEXQ_FONT::set_italic(bool italic) {
    become_custom(changed(referenced(), &VEXQ_FONT_ATTRIBUTES::italic, italic));
}

void VEXQ_FONT::set_text_color(VEXQ_COLOR color) {
    become_custom(VEXQ_FONT_ATTRIBUTES::of(referenced()));
    m_text_color = color.get_color();
}

void VEXQ_FONT::set_background_color(VEXQ_COLOR color) {
    become_custom(VEXQ_FONT_ATTRIBUTES::of(referenced()));
    m_background_color = color.get_color();
}

VEXQ_FONT VEXQ_FONT::get_default_font(VEXQ_FONT_RESOURCE resource) {
    return registry().get_default_font(resource);
}

void VEXQ_FONT::set_default_font(VEXQ_FONT_RESOURCE resource, const VEXQ_FONT* font) {
    registry().set_default_font(resource, font);
}

bool VEXQ_FONT::can_change_default_font(VEXQ_FONT_RESOURCE resource) {
    return registry().can_change_default_font(resource);
}

void VEXQ_FONT::reset_fonts(const std::set<VEXQ_FONT_RESOURCE>& font_set) {
    registry().reset_fonts(font_set);
}

void VEXQ_FONT::save_fonts_in_registry() {
    registry().save_fonts();
}

const QFont& VEXQ_FONT::referenced() const {
    VEXQ_CHECK(m_font != NULL);
    return *m_font;
}

void VEXQ_FONT::become_custom(const VEXQ_FONT_ATTRIBUTES& attributes) {
    m_text_color = get_text_color();
    m_background_color = get_background_color();
    m_resource = VEXQ_MIN_FONT;
    m_font = registry().get_custom_font(attributes);
}
