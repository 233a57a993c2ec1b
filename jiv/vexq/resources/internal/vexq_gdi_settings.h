// How customised colours, pens and fonts are kept in the user's settings.
#pragma once

#include <QString>
#include <optional>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/resources/internal/vexq_gdi_attributes.h"

// The setting that tells in which format one kind of resource was saved.
struct VEXQ_GDI_VERSION {
    const char* name;
    int number;
};
inline constexpr VEXQ_GDI_VERSION VEXQ_STORED_COLORS{"Color_version", 11};
inline constexpr VEXQ_GDI_VERSION VEXQ_STORED_PENS{"Pen_version", 2};
inline constexpr VEXQ_GDI_VERSION VEXQ_STORED_FONTS{"Font_version", 11};

// Reads the saved texts of one kind of resource.
class VEXQ_GDI_SETTINGS_READER {
public:
    explicit VEXQ_GDI_SETTINGS_READER(const VEXQ_GDI_VERSION& version);

    // Empty for a missing or absurdly long text, when another format was saved, and in regression-test mode.
    QString read(const QString& name);

private:
    RIZI_REGISTRY_KEY m_key{RIZI_REGISTRY_KEY::VEXQ};
    bool m_version_matches;
};

// "<colour name> <style> <cap> <join> <width> <colour value>"
struct VEXQ_STORED_PEN {
    // Nothing for a malformed text or a number out of range. The colour's value is not read.
    static std::optional<VEXQ_STORED_PEN> parse(const QString& text);
    QString to_text() const;

    QString color_name;
    VEXQ_PEN_ATTRIBUTES attributes;
};

// "<can change> <text colour> <background> <points> <bold> <italic> <underline> <strike-out> <pitch> <hint>, <family>"
struct VEXQ_STORED_FONT {
    // Nothing for a malformed text or a number out of range.
    static std::optional<VEXQ_STORED_FONT> parse(const QString& text);
    QString to_text() const;

    bool can_change;
    QString text_color_name;
    QString background_color_name;
    VEXQ_FONT_ATTRIBUTES attributes;
};
