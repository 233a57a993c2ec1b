#pragma once

#include <QHash>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "jiv/vexq/resources/internal/vexq_gdi_attributes.h"
#include "jiv/vexq/resources/internal/vexq_gdi_tables.h"
#include "jiv/vexq/resources/vexq_gdi.h"

// Owns every named colour, pen, brush and font, and one shared Qt object for each set of custom attributes. The objects
// never move and live as long as the registry. vexq_gdi.h describes the operations. GUI thread only.
class VEXQ_GDI_MANAGER {
public:
    VEXQ_GDI_MANAGER();
    VEXQ_GDI_MANAGER(const VEXQ_GDI_MANAGER&) = delete;
    VEXQ_GDI_MANAGER& operator=(const VEXQ_GDI_MANAGER&) = delete;
    virtual ~VEXQ_GDI_MANAGER() = default;

    // Creates the registry at its first use, but not after its deletion.
    static VEXQ_GDI_MANAGER& get_instance();
    static inline bool m_instance_has_been_deleted = false;

    QColor get_color(VEXQ_COLOR_RESOURCE color);
    QColor get_default_color(VEXQ_COLOR_RESOURCE color);
    bool can_change_default_color(VEXQ_COLOR_RESOURCE color);
    void set_default_color(VEXQ_COLOR_RESOURCE color, const QColor& value);

    // VEXQ_MIN_COLOR when no colour has the name.
    VEXQ_COLOR_RESOURCE get_color_resource_by_name(const std::string& color_name) const;

    QPen* get_pen(VEXQ_PEN_RESOURCE pen);
    VEXQ_COLOR_RESOURCE get_pen_color_resource(VEXQ_PEN_RESOURCE pen);
    void set_default_pen_color(VEXQ_PEN_RESOURCE pen, VEXQ_COLOR_RESOURCE color);
    void set_default_pen_width(VEXQ_PEN_RESOURCE pen, int width);

    QBrush* get_brush(VEXQ_BRUSH_RESOURCE brush);
    VEXQ_COLOR_RESOURCE get_brush_color_resource(VEXQ_BRUSH_RESOURCE brush);
    void set_default_brush_color(VEXQ_BRUSH_RESOURCE brush, VEXQ_COLOR_RESOURCE color);

    QFont* get_font(VEXQ_FONT_RESOURCE font, VEXQ_COLOR_RESOURCE* text_color = nullptr,
                    VEXQ_COLOR_RESOURCE* background_color = nullptr);
    bool can_change_default_font(VEXQ_FONT_RESOURCE font);
    void set_default_font(VEXQ_FONT_RESOURCE resource, const VEXQ_FONT* font);
    VEXQ_FONT get_default_font(VEXQ_FONT_RESOURCE resource);

    QPen* get_custom_pen(const VEXQ_PEN_ATTRIBUTES& attributes);
    QBrush* get_custom_brush(Qt::BrushStyle style, const QColor& color);
    QFont* get_custom_font(const VEXQ_FONT_ATTRIBUTES& attributes);

    void refresh_pen_and_brush_colors();
    void reset_colors(const std::set<VEXQ_COLOR_RESOURCE>& color_set);
    void reset_fonts(const std::set<VEXQ_FONT_RESOURCE>& font_set);
    void save_colors();
    void save_pens();
    void save_fonts();

private:
    struct COLOR_RECORD {
        bool can_change() const { return !m_is_windows && m_change_non_windows_color; }

        bool m_is_windows;
        QPalette::ColorRole m_role;
        QPalette::ColorRole m_default_role;
        bool m_change_non_windows_color;
        QColor m_color;
        QColor m_default_color;
        const char* m_name;
    };

    struct PEN_RECORD {
        QPen m_pen;
        VEXQ_COLOR_RESOURCE m_color;
        const char* m_name;
    };

    struct BRUSH_RECORD {
        VEXQ_COLOR_RESOURCE m_color;
        QBrush m_brush;
    };

    struct FONT_RECORD {
        void reset();

        bool m_can_change;
        VEXQ_COLOR_RESOURCE m_text_color;
        VEXQ_COLOR_RESOURCE m_background_color;
        QFont m_font;
        const VEXQ_FONT_ROW* m_row;  // the name and the defaults
    };

    struct TUPLE_HASH {
        template <typename... FIELDS>
        size_t operator()(const std::tuple<FIELDS...>& key) const {
            return std::apply(
                [](const FIELDS&... fields) {
                    size_t hash = 0;
                    ((hash = hash * 31 + qHash(fields)), ...);
                    return hash;
                },
                key);
        }
    };

    // The records of one kind, with an index by enumerator beside the map, whose elements never move.
    template <typename RESOURCE, typename RECORD>
    class RECORDS : public std::unordered_map<RESOURCE, RECORD> {
    public:
        // False for an enumerator that has a record already.
        bool add(RESOURCE resource, RECORD record) {
            const auto [added, is_new] = this->emplace(resource, std::move(record));
            const auto slot = static_cast<size_t>(resource);
            if (is_new && slot >= m_index.size()) {
                m_index.resize(slot + 1);
            }
            if (is_new) {
                m_index[slot] = &added->second;
            }
            return is_new;
        }

        // Null for an enumerator without record.
        RECORD* look_up(RESOURCE resource) const {
            const auto slot = static_cast<size_t>(resource);
            return slot < m_index.size() ? m_index[slot] : nullptr;
        }

    private:
        std::vector<RECORD*> m_index;
    };

    template <typename OBJECT, typename... FIELDS>
    using CACHE = std::unordered_map<std::tuple<FIELDS...>, OBJECT, TUPLE_HASH>;

    void load_colors();
    void load_pens();
    void load_brushes();
    void load_fonts();
    VEXQ_COLOR_RESOURCE color_named_or(const QString& name, VEXQ_COLOR_RESOURCE fallback) const;

    COLOR_RECORD& record_of(VEXQ_COLOR_RESOURCE color);
    PEN_RECORD& record_of(VEXQ_PEN_RESOURCE pen);
    BRUSH_RECORD& record_of(VEXQ_BRUSH_RESOURCE brush);
    FONT_RECORD& record_of(VEXQ_FONT_RESOURCE font);
    const char* name_of(VEXQ_COLOR_RESOURCE color) const;

    RECORDS<VEXQ_COLOR_RESOURCE, COLOR_RECORD> m_colors;
    RECORDS<VEXQ_PEN_RESOURCE, PEN_RECORD> m_pens;
    RECORDS<VEXQ_BRUSH_RESOURCE, BRUSH_RECORD> m_brushes;
    RECORDS<VEXQ_FONT_RESOURCE, FONT_RECORD> m_fonts;
    std::unordered_map<std::string_view, VEXQ_COLOR_RESOURCE> m_colors_by_name;
    CACHE<QPen, int, int, int, int, QRgb> m_custom_pens;
    CACHE<QBrush, int, QRgb> m_custom_brushes;
    CACHE<QFont, int, bool, bool, bool, bool, bool, int, QString> m_custom_fonts;
};
