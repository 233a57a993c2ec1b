#include "jiv/vexq/resources/vexq_gdi_manager.h"

#include <QApplication>
#include <utility>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/internal/vexq_gdi_registry.h"
#include "jiv/vexq/resources/internal/vexq_gdi_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/numeric/gen_rand.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

constexpr QPalette::ColorRole NO_ROLE = QPalette::WindowText;

constexpr std::pair<const char*, const char*> FONT_SUBSTITUTIONS[] = {
    {"Bitstream Vera Sans", "DejaVu Sans"},
    {"Bitstream Vera Sans", "Arial"},
    {"Bitstream Vera Sans", "Tahoma"},
    {"Bitstream Vera Sans", "Microsoft Sans Serif"},
    {"Bitstream Vera Sans", "MS Sans Serif"},
    {"MS Sans Serif", "Microsoft Sans Serif"},
    {"MS Sans Serif", "Tahoma"},
    {"MS Sans Serif", "Arial"},
    {VEXQ_MONOSPACE_TYPEFACE, "Courier New"},
};

// A plain pointer: fonts must not be freed by a static destructor, after the application object has gone.
VEXQ_GDI_MANAGER* s_instance = nullptr;

QColor palette_color(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

bool is_kerning_enabled() {
    static const bool is_enabled = cfg_is_on("vexq_enable_kerning");
    return is_enabled;
}

template <typename ROW>
const char* checked_name(const ROW& row) {
    const char* name = row.name;
    VEXQ_CHECK(name != NULL);
    return name;
}

template <typename RECORDS>
void insert_record(RECORDS& records, typename RECORDS::key_type resource, typename RECORDS::mapped_type record) {
    const bool inserted = records.add(resource, std::move(record));
    VEXQ_CHECK_TEXT(inserted, "inserted.second");
}

template <typename RECORDS>
typename RECORDS::mapped_type& existing_record(const RECORDS& records, typename RECORDS::key_type resource,
                                               const char* missing_text) {
    typename RECORDS::mapped_type* const record = records.look_up(resource);
    VEXQ_CHECK_TEXT(record != nullptr, missing_text);
    return *record;
}

template <typename MAP, typename MAKE>
typename MAP::mapped_type* intern(MAP& cache, const typename MAP::key_type& key, MAKE make) {
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, make()).first;
    }
    return &found->second;
}

}  // namespace

void vexq_create_gdi_manager() {
    if (s_instance != nullptr) {
        return;
    }
    s_instance = new VEXQ_GDI_MANAGER;
    VEXQ_GDI_MANAGER::m_instance_has_been_deleted = false;

    // Not in the constructor: widgets answer a change of font at once, and may make handles while they do.
    QApplication::setFont(*s_instance->get_font(VEXQ_GUI_FONT));
}

void vexq_delete_gdi_manager() {
    delete std::exchange(s_instance, nullptr);
    VEXQ_GDI_MANAGER::m_instance_has_been_deleted = true;
}

QColor vexq_get_random_partition_color() {
    constexpr int LEAST_SATURATION = 75;
    constexpr int SATURATIONS = 125;
    constexpr int HUES = 360;
    constexpr int FULL_BRIGHTNESS = 255;

    static GEN_RAND generator(static_cast<int32_t>(gen_get_tick_count()));
    const int saturation = generator.get_rand() % SATURATIONS + LEAST_SATURATION;
    const int hue = generator.get_rand() % HUES;
    return QColor::fromHsv(hue, saturation, FULL_BRIGHTNESS);
}

VEXQ_GDI_MANAGER& VEXQ_GDI_MANAGER::get_instance() {
    if (s_instance == nullptr) {
        VEXQ_CHECK(!VEXQ_GDI_MANAGER::m_instance_has_been_deleted);
        vexq_create_gdi_manager();
    }
    return *s_instance;
}

// Loading

VEXQ_GDI_MANAGER::VEXQ_GDI_MANAGER() {
    load_colors();
    load_pens();
    load_brushes();
    load_fonts();
}

void VEXQ_GDI_MANAGER::load_colors() {
    VEXQ_GDI_SETTINGS_READER settings(VEXQ_STORED_COLORS);
    for (const VEXQ_COLOR_ROW& row : vexq_color_table()) {
        const QColor initial = row.role == NO_ROLE ? QColor(row.color) : palette_color(row.role);
        COLOR_RECORD record{row.is_windows, row.role, row.role,         row.is_customisable,
                            initial,        initial,  checked_name(row)};
        if (const QColor stored(record.can_change() ? settings.read(row.name) : QString()); stored.isValid()) {
            record.m_role = NO_ROLE;
            record.m_color = stored;
        }
        insert_record(m_colors, row.resource, record);
        m_colors_by_name.emplace(row.name, row.resource);
    }
}

void VEXQ_GDI_MANAGER::load_pens() {
    VEXQ_GDI_SETTINGS_READER settings(VEXQ_STORED_PENS);
    for (const VEXQ_PEN_ROW& row : vexq_pen_table()) {
        VEXQ_COLOR_RESOURCE color = row.color;
        VEXQ_PEN_ATTRIBUTES attributes{row.style, row.cap, row.join, row.width, {}};
        if (const auto stored = VEXQ_STORED_PEN::parse(settings.read(checked_name(row)))) {
            color = color_named_or(stored->color_name, row.color);
            attributes = stored->attributes;
        }
        attributes.color = get_color(color);
        insert_record(m_pens, row.resource, {attributes.make_pen(), color, row.name});
    }
}

void VEXQ_GDI_MANAGER::load_brushes() {
    for (const VEXQ_BRUSH_ROW& row : vexq_brush_table()) {
        insert_record(m_brushes, row.resource, {row.color, QBrush(get_color(row.color), row.style)});
    }
}

void VEXQ_GDI_MANAGER::load_fonts() {
    for (const auto& [family, substitute] : FONT_SUBSTITUTIONS) {
        QFont::insertSubstitution(family, substitute);
    }
    VEXQ_GDI_SETTINGS_READER settings(VEXQ_STORED_FONTS);
    for (const VEXQ_FONT_ROW& row : vexq_font_table()) {
        FONT_RECORD record{row.can_change, row.text_color, row.background_color, QFont(), &row};
        if (const auto stored = VEXQ_STORED_FONT::parse(settings.read(checked_name(row)))) {
            record.m_can_change = stored->can_change;
            record.m_text_color = color_named_or(stored->text_color_name, row.text_color);
            record.m_background_color = color_named_or(stored->background_color_name, row.background_color);
            stored->attributes.apply_to(record.m_font);
        } else {
            record.reset();
        }
        if (!is_kerning_enabled()) {
            record.m_font.setKerning(false);
        }
        insert_record(m_fonts, row.resource, std::move(record));
    }
    VEXQ_CHECK_TEXT(m_fonts.contains(VEXQ_GUI_FONT), "default_gui_font != NULL");
}

VEXQ_COLOR_RESOURCE VEXQ_GDI_MANAGER::color_named_or(const QString& name, VEXQ_COLOR_RESOURCE fallback) const {
    const VEXQ_COLOR_RESOURCE color = get_color_resource_by_name(name.toStdString());
    return color == VEXQ_MIN_COLOR ? fallback : color;
}

// Records

VEXQ_GDI_MANAGER::COLOR_RECORD& VEXQ_GDI_MANAGER::record_of(VEXQ_COLOR_RESOURCE color) {
    return existing_record(m_colors, color, "i != m_colors.end()");
}

VEXQ_GDI_MANAGER::PEN_RECORD& VEXQ_GDI_MANAGER::record_of(VEXQ_PEN_RESOURCE pen) {
    return existing_record(m_pens, pen, "i != m_pens.end()");
}

VEXQ_GDI_MANAGER::BRUSH_RECORD& VEXQ_GDI_MANAGER::record_of(VEXQ_BRUSH_RESOURCE brush) {
    return existing_record(m_brushes, brush, "i != m_brushes.end()");
}

VEXQ_GDI_MANAGER::FONT_RECORD& VEXQ_GDI_MANAGER::record_of(VEXQ_FONT_RESOURCE font) {
    return existing_record(m_fonts, font, "i != m_fonts.end()");
}

const char* VEXQ_GDI_MANAGER::name_of(VEXQ_COLOR_RESOURCE color) const {
    const auto j = m_colors.find(color);
    VEXQ_CHECK(j != m_colors.end());
    return j->second.m_name;
}

void VEXQ_GDI_MANAGER::FONT_RECORD::reset() {
    m_text_color = m_row->text_color;
    m_background_color = m_row->background_color;
    const VEXQ_FONT_ATTRIBUTES defaults{m_row->point_size, m_row->bold,        m_row->italic,     m_row->underline,
                                        m_row->strike_out, m_row->fixed_pitch, m_row->style_hint, m_row->family};
    defaults.apply_to(m_font);
}

// Colours

QColor VEXQ_GDI_MANAGER::get_color(VEXQ_COLOR_RESOURCE color) {
    const COLOR_RECORD& record = record_of(color);
    return record.m_is_windows ? palette_color(record.m_role) : record.m_color;
}

QColor VEXQ_GDI_MANAGER::get_default_color(VEXQ_COLOR_RESOURCE color) {
    const COLOR_RECORD& record = record_of(color);
    return record.m_is_windows ? palette_color(record.m_default_role) : record.m_default_color;
}

bool VEXQ_GDI_MANAGER::can_change_default_color(VEXQ_COLOR_RESOURCE color) {
    return record_of(color).can_change();
}

void VEXQ_GDI_MANAGER::set_default_color(VEXQ_COLOR_RESOURCE color, const QColor& value) {
    COLOR_RECORD& record = record_of(color);
    if (!record.m_is_windows) {
        VEXQ_CHECK_TEXT(record.m_change_non_windows_color, "m_change_non_windows_color");
        record.m_color = value;
    }
}

VEXQ_COLOR_RESOURCE VEXQ_GDI_MANAGER::get_color_resource_by_name(const std::string& color_name) const {
    VEXQ_CHECK(!color_name.empty());
    const auto found = m_colors_by_name.find(color_name);
    return found == m_colors_by_name.end() ? VEXQ_MIN_COLOR : found->second;
}

void VEXQ_GDI_MANAGER::reset_colors(const std::set<VEXQ_COLOR_RESOURCE>& color_set) {
    VEXQ_CHECK(!color_set.empty());
    for (auto& [color, record] : m_colors) {
        if (record.can_change() && color_set.contains(color)) {
            record.m_color = record.m_default_color;
        }
    }
    refresh_pen_and_brush_colors();
}

// Pens and brushes

QPen* VEXQ_GDI_MANAGER::get_pen(VEXQ_PEN_RESOURCE pen) {
    return &record_of(pen).m_pen;
}

VEXQ_COLOR_RESOURCE VEXQ_GDI_MANAGER::get_pen_color_resource(VEXQ_PEN_RESOURCE pen) {
    return record_of(pen).m_color;
}

void VEXQ_GDI_MANAGER::set_default_pen_color(VEXQ_PEN_RESOURCE pen, VEXQ_COLOR_RESOURCE color) {
    PEN_RECORD& record = record_of(pen);
    record.m_pen.setColor(get_color(color));
    record.m_color = color;
}

void VEXQ_GDI_MANAGER::set_default_pen_width(VEXQ_PEN_RESOURCE pen, int width) {
    VEXQ_CHECK(width >= 0);
    get_pen(pen)->setWidth(width);
}

QBrush* VEXQ_GDI_MANAGER::get_brush(VEXQ_BRUSH_RESOURCE brush) {
    return &record_of(brush).m_brush;
}

VEXQ_COLOR_RESOURCE VEXQ_GDI_MANAGER::get_brush_color_resource(VEXQ_BRUSH_RESOURCE brush) {
    return record_of(brush).m_color;
}

void VEXQ_GDI_MANAGER::set_default_brush_color(VEXQ_BRUSH_RESOURCE brush, VEXQ_COLOR_RESOURCE color) {
    BRUSH_RECORD& record = record_of(brush);
    record.m_brush.setColor(get_color(color));
    record.m_color = color;
}

void VEXQ_GDI_MANAGER::refresh_pen_and_brush_colors() {
    for (auto& [brush, record] : m_brushes) {
        record.m_brush.setColor(get_color(record.m_color));
    }
    for (auto& [pen, record] : m_pens) {
        record.m_pen.setColor(get_color(record.m_color));
    }
}

// Fonts

QFont* VEXQ_GDI_MANAGER::get_font(VEXQ_FONT_RESOURCE font, VEXQ_COLOR_RESOURCE* text_color,
                                  VEXQ_COLOR_RESOURCE* background_color) {
    FONT_RECORD& record = record_of(font);
    if (text_color != nullptr) {
        *text_color = record.m_text_color;
    }
    if (background_color != nullptr) {
        *background_color = record.m_background_color;
    }
    return &record.m_font;
}

bool VEXQ_GDI_MANAGER::can_change_default_font(VEXQ_FONT_RESOURCE font) {
    return record_of(font).m_can_change;
}

void VEXQ_GDI_MANAGER::set_default_font(VEXQ_FONT_RESOURCE resource, const VEXQ_FONT* font) {
    VEXQ_CHECK(font != NULL);
    FONT_RECORD& record = record_of(resource);
    record.m_font.setPointSize(font->get_point_size());
    record.m_font.setBold(font->get_bold());
    record.m_font.setItalic(font->get_italic());
    record.m_font.setFamily(font->get_face_name());

    // An unchanged colour is passed over, so that a font on fixed colours can still be changed.
    const std::pair<VEXQ_COLOR_RESOURCE, QColor> colors[] = {
        {record.m_text_color, font->get_text_color().get_color()},
        {record.m_background_color, font->get_background_color().get_color()}};
    for (const auto& [color, value] : colors) {
        if (value.rgba() != get_color(color).rgba()) {
            set_default_color(color, value);
        }
    }
}

VEXQ_FONT VEXQ_GDI_MANAGER::get_default_font(VEXQ_FONT_RESOURCE resource) {
    VEXQ_FONT font(resource);
    const FONT_RECORD& record = record_of(resource);
    const VEXQ_FONT_ROW& row = *record.m_row;
    font.set_font(get_default_color(record.m_text_color), get_default_color(record.m_background_color), row.family,
                  row.point_size, row.bold, row.italic);
    return font;
}

void VEXQ_GDI_MANAGER::reset_fonts(const std::set<VEXQ_FONT_RESOURCE>& font_set) {
    VEXQ_CHECK(!font_set.empty());
    for (auto& [font, record] : m_fonts) {
        if (font_set.contains(font)) {
            record.reset();
        }
    }
}

// Custom objects

QPen* VEXQ_GDI_MANAGER::get_custom_pen(const VEXQ_PEN_ATTRIBUTES& attributes) {
    const auto& [style, cap, join, width, color] = attributes;
    return intern(m_custom_pens, {style, cap, join, width, color.rgba()}, [&] { return attributes.make_pen(); });
}

QBrush* VEXQ_GDI_MANAGER::get_custom_brush(Qt::BrushStyle style, const QColor& color) {
    return intern(m_custom_brushes, {style, color.rgba()}, [&] { return QBrush(color, style); });
}

QFont* VEXQ_GDI_MANAGER::get_custom_font(const VEXQ_FONT_ATTRIBUTES& attributes) {
    const auto& [points, bold, italic, underline, strike_out, fixed_pitch, hint, family] = attributes;
    return intern(m_custom_fonts, {points, bold, italic, underline, strike_out, fixed_pitch, hint, family}, [&] {
        QFont font;
        attributes.apply_to(font);
        return font;
    });
}

// Saving

void VEXQ_GDI_MANAGER::save_colors() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::VEXQ);
    key.set_value(VEXQ_STORED_COLORS.name, VEXQ_STORED_COLORS.number);
    for (const auto& [color, record] : m_colors) {
        if (!record.can_change()) {
            continue;
        }
        if (record.m_role == record.m_default_role && record.m_color == record.m_default_color) {
            key.remove(record.m_name);
        } else {
            key.set_value(record.m_name, record.m_color.name());
        }
    }
    refresh_pen_and_brush_colors();
}

void VEXQ_GDI_MANAGER::save_pens() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::VEXQ);
    key.set_value(VEXQ_STORED_PENS.name, VEXQ_STORED_PENS.number);
    for (const auto& [pen, record] : m_pens) {
        const VEXQ_STORED_PEN stored{name_of(record.m_color), VEXQ_PEN_ATTRIBUTES::of(record.m_pen)};
        key.set_value(record.m_name, stored.to_text());
    }
}

void VEXQ_GDI_MANAGER::save_fonts() {
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::VEXQ);
    key.set_value(VEXQ_STORED_FONTS.name, VEXQ_STORED_FONTS.number);
    for (const auto& [font, record] : m_fonts) {
        const VEXQ_STORED_FONT stored{record.m_can_change, name_of(record.m_text_color),
                                      name_of(record.m_background_color), VEXQ_FONT_ATTRIBUTES::of(record.m_font)};
        key.set_value(record.m_row->name, stored.to_text());
    }
    save_colors();
}
