#include <gmock/gmock.h>

#include <QFontInfo>
#include <map>
#include <vector>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/resources/tests/registry_test.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/resources/vexq_gdi_manager.h"
#include "testing/internal_error.h"

namespace {

using ResourceTables = REGISTRY_TEST;
using TALLY = std::map<int, int>;

template <typename RESOURCE>
std::vector<RESOURCE> numbers_up_to(int last, const std::set<int>& gaps = {}) {
    std::vector<RESOURCE> resources;
    for (int number = 1; number <= last; ++number) {
        if (!gaps.contains(number)) {
            resources.push_back(static_cast<RESOURCE>(number));
        }
    }
    return resources;
}

// Saved values are filed under the rows' names, so their number is that of the distinct names.
int count_saved(const char* suffix) {
    return RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::VEXQ).childKeys().filter(suffix).size();
}

TEST_F(ResourceTables, ColorsAreOpaqueAndTheCustomisableOnesHaveNamesOfTheirOwn) {
    const std::set gaps{544, 545, 554, 555};
    for (const auto color : numbers_up_to<VEXQ_COLOR_RESOURCE>(597, gaps)) {
        const QColor value = VEXQ_COLOR(color).get_color();
        EXPECT_TRUE(value.isValid() && value.alpha() == 255) << color;
        if (VEXQ_COLOR::can_change_default_color(color)) {
            VEXQ_COLOR::set_default_color(color, QColor(1, 2, 3));
        }
    }
    VEXQ_COLOR::save_colors_in_registry();
    EXPECT_EQ(count_saved("_COLOR"), 448);
    EXPECT_EQ(VEXQ_COLOR(VEXQ_DARK_ORANGE_COLOR).get_color(), QColor(255, 140, 0));
    for (const int number : {0, 544, 545, 554, 555, 598}) {
        EXPECT_INTERNAL_ERROR(VEXQ_COLOR::get_default_color(VEXQ_COLOR_RESOURCE(number)), "i != m_colors.end()");
    }
}

TEST_F(ResourceTables, PensHaveTheirStylesAndColors) {
    const std::set gaps{17, 111, 112, 155};
    TALLY styles;
    TALLY caps;
    for (const auto resource : numbers_up_to<VEXQ_PEN_RESOURCE>(157, gaps)) {
        const VEXQ_PEN pen(resource);
        ++styles[pen.get_style()];
        ++caps[pen.get_cap_style()];
        EXPECT_EQ(pen.get_pen()->color(), pen.get_color().get_color());
        EXPECT_EQ(pen.get_pen()->joinStyle(), Qt::MiterJoin);
    }
    EXPECT_EQ(styles, (TALLY{{Qt::SolidLine, 141}, {Qt::DashLine, 6}, {Qt::DotLine, 6}}));
    EXPECT_EQ(caps, (TALLY{{Qt::SquareCap, 104}, {Qt::RoundCap, 32}, {Qt::FlatCap, 17}}));
    EXPECT_EQ(VEXQ_PEN(VEXQ_PEN_RESOURCE(22)).get_color().get_color_resource(), 29);
    VEXQ_PEN::save_pens_in_registry();
    EXPECT_EQ(count_saved("_PEN"), 153);
    for (const int number : gaps) {
        EXPECT_INTERNAL_ERROR(VEXQ_PEN{VEXQ_PEN_RESOURCE(number)}, "i != m_pens.end()");
    }
}

TEST_F(ResourceTables, BrushesHaveTheirPatternsAndColors) {
    const std::set gaps{53, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 197, 198, 199};
    TALLY patterns;
    for (const auto resource : numbers_up_to<VEXQ_BRUSH_RESOURCE>(208, gaps)) {
        const VEXQ_BRUSH brush(resource);
        if (brush.get_style() != Qt::SolidPattern) {
            patterns[resource] = brush.get_style();
        }
        EXPECT_EQ(brush.get_brush()->color(), brush.get_color().get_color());
    }
    EXPECT_EQ(patterns, (TALLY{{17, 0}, {44, 9}, {45, 10}, {110, 12}, {128, 14}, {129, 14}, {196, 14}}));
    for (const int number : gaps) {
        EXPECT_INTERNAL_ERROR(VEXQ_BRUSH{VEXQ_BRUSH_RESOURCE(number)}, "i != m_brushes.end()");
    }
}

TEST_F(ResourceTables, FontsResolveToTheHouseTypefaceOrAFixedPitch) {
    vexq_load_fonts_from_resources();
    int house_fonts = 0;
    for (const auto resource : numbers_up_to<VEXQ_FONT_RESOURCE>(102)) {
        const QFontInfo resolved(*VEXQ_FONT(resource).get_font());
        const bool is_house_font = resolved.family() == VEXQ_HOUSE_TYPEFACE;
        house_fonts += is_house_font;
        EXPECT_NE(is_house_font, resolved.fixedPitch()) << resource;
    }
    EXPECT_EQ(house_fonts, 92);
    EXPECT_EQ(VEXQ_FONT(VEXQ_TABLE_MONOSPACE_FONT).get_face_name(), "Lucida Console");
    VEXQ_FONT::save_fonts_in_registry();
    EXPECT_EQ(count_saved("_FONT"), 102);
    EXPECT_INTERNAL_ERROR(VEXQ_FONT{VEXQ_FONT_RESOURCE(103)}, "i != m_fonts.end()");
}

}  // namespace
