#include "jiv/vexq/resources/vexq_gdi_manager.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gsl/util>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_tcl.h"
#include "jiv/vexq/resources/tests/registry_test.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using Registry = REGISTRY_TEST;

constexpr char USABLE_PEN[] = "  VEXQ_RED_COLOR 2  32 128 3 anything";
constexpr char USABLE_FONT[] = "0 VEXQ_RED_COLOR NO_SUCH_COLOR 14 1 2 0 1 0 5,  Some Face ";

RIZI_REGISTRY_KEY settings() {
    return RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::VEXQ);
}

void restart_with(const QString& color, const QString& pen, const QString& font, int version_offset = 0) {
    RIZI_REGISTRY_KEY key = settings();
    key.set_value("Color_version", 11 + version_offset);
    key.set_value("Pen_version", 2 + version_offset);
    key.set_value("Font_version", 11 + version_offset);
    key.set_value("VEXQ_ROLLOVER_TEXT_COLOR", color);
    key.set_value("VEXQ_WHITE_COLOR", color);
    key.set_value("VEXQ_BLACK_PEN", pen);
    key.set_value("VEXQ_GUI_FONT", font);
    vexq_delete_gdi_manager();
    vexq_create_gdi_manager();
}

void expect_defaults() {
    EXPECT_EQ(VEXQ_COLOR(VEXQ_ROLLOVER_TEXT_COLOR).get_color(), QColor(255, 26, 26));
    EXPECT_EQ(*VEXQ_PEN(VEXQ_BLACK_PEN).get_pen(), QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    EXPECT_EQ(VEXQ_FONT().get_point_size(), 9);
    EXPECT_EQ(VEXQ_FONT().get_face_name(), VEXQ_HOUSE_TYPEFACE);
    EXPECT_EQ(VEXQ_FONT().get_text_color().get_color_resource(), VEXQ_WINDOW_TEXT_COLOR);
}

void set_palette_color(QPalette::ColorRole role, const QColor& color) {
    QPalette palette = QApplication::palette();
    palette.setColor(role, color);
    QApplication::setPalette(palette);
}

TEST_F(Registry, IsCreatedOnceAndNotUsedAfterItsDeletion) {
    VEXQ_PEN::set_default_pen_width(VEXQ_BLACK_PEN, 7);
    EXPECT_EQ(QApplication::font().family(), VEXQ_HOUSE_TYPEFACE);
    EXPECT_FALSE(VEXQ_FONT().get_font()->kerning());
    vexq_create_gdi_manager();
    EXPECT_EQ(VEXQ_PEN(VEXQ_BLACK_PEN).get_width(), 7);

    vexq_delete_gdi_manager();
    EXPECT_INTERNAL_ERROR(VEXQ_PEN{}, "!VEXQ_GDI_MANAGER::m_instance_has_been_deleted");
    vexq_create_gdi_manager();
    expect_defaults();
}

TEST_F(Registry, AWidgetMayMakeHandlesWhileTheApplicationsFontIsSet) {
    struct LISTENER : QWidget {
        void changeEvent(QEvent*) override { m_seen = VEXQ_FONT().get_font(); }
        const QFont* m_seen = nullptr;
    } listener;
    // A new registry, for an application whose font is still another, as before the first registry.
    QApplication::setFont(QFont("Other", 31));
    vexq_delete_gdi_manager();
    listener.m_seen = nullptr;
    vexq_create_gdi_manager();
    EXPECT_EQ(listener.m_seen, VEXQ_FONT().get_font());
}

// The switch is read once per process, at the first font.
TEST_F(Registry, KerningCanBeSwitchedOn) {
    if (brenvox_testing::ran_in_fresh_process({.environment = {{"BRENVOX_INI_VARS", "vexq_enable_kerning=on"}}})) {
        return;
    }
    EXPECT_TRUE(VEXQ_FONT().get_font()->kerning());
}

// The colours of the window's palette are taken when the registry is made.
TEST_F(Registry, WindowsColorsFollowThePaletteAndPensFollowOnRefresh) {
    set_palette_color(QPalette::Window, Qt::cyan);
    vexq_delete_gdi_manager();
    vexq_create_gdi_manager();
    const VEXQ_PEN pen(VEXQ_WINDOW_TOOLTIP_BKGND_PEN);
    const VEXQ_BRUSH brush(VEXQ_WINDOW_TOOLTIP_BKGND_BRUSH);
    set_palette_color(QPalette::Window, Qt::green);
    set_palette_color(QPalette::AlternateBase, Qt::red);
    VEXQ_COLOR::set_default_color(VEXQ_WINDOW_TOOLTIP_BKGND_COLOR, Qt::blue);

    EXPECT_EQ(VEXQ_COLOR(VEXQ_GENERAL_BACKGROUND_COLOR).get_color(), Qt::cyan);
    EXPECT_EQ(pen.get_color().get_color(), Qt::red);
    EXPECT_NE(pen.get_pen()->color(), Qt::red);
    VEXQ_COLOR::refresh_pen_and_brush_colors();
    EXPECT_EQ(pen.get_pen()->color(), Qt::red);
    EXPECT_EQ(brush.get_brush()->color(), Qt::red);
}

TEST_F(Registry, ChangingAFontChangesItsColorsAndEachIsResetByItself) {
    const VEXQ_FONT named(VEXQ_ZOOM_DRAG_FONT);
    const VEXQ_FONT original = VEXQ_FONT::get_default_font(VEXQ_ZOOM_DRAG_FONT);
    VEXQ_FONT wanted;
    wanted.set_font(VEXQ_BLUE_COLOR, VEXQ_GREEN_COLOR, "Other", 30, true, true);
    VEXQ_FONT::set_default_font(VEXQ_ZOOM_DRAG_FONT, &wanted);
    EXPECT_TRUE(named.get_point_size() == 30 && named.get_bold() && named.get_italic());
    EXPECT_EQ(named.get_face_name(), "Other");
    EXPECT_EQ(VEXQ_FONT::get_default_font(VEXQ_ZOOM_DRAG_FONT), original);

    VEXQ_FONT::reset_fonts({VEXQ_ZOOM_DRAG_FONT});
    EXPECT_TRUE(named.get_point_size() == 16 && !named.get_bold() && !named.get_italic());
    VEXQ_COLOR::reset_colors({VEXQ_ROLLOVER_TEXT_COLOR});
    EXPECT_EQ(named.get_text_color().get_color(), QColor(255, 26, 26));
    EXPECT_EQ(named.get_background_color().get_color(), Qt::green);
}

TEST_F(Registry, AFontOnFixedColorsChangesAsLongAsTheyDoNot) {
    VEXQ_FONT wanted(VEXQ_HEADER_FOOTER_FONT);
    wanted.set_point_size(20);
    VEXQ_FONT::set_default_font(VEXQ_HEADER_FOOTER_FONT, &wanted);
    EXPECT_EQ(VEXQ_FONT(VEXQ_HEADER_FOOTER_FONT).get_point_size(), 20);
    wanted.set_text_color(VEXQ_RED_COLOR);
    EXPECT_INTERNAL_ERROR(VEXQ_FONT::set_default_font(VEXQ_HEADER_FOOTER_FONT, &wanted), "m_change_non_windows_color");
}

TEST_F(Registry, SavedValuesOverlayTheDefaults) {
    restart_with("#010203", USABLE_PEN, USABLE_FONT);
    EXPECT_EQ(VEXQ_COLOR(VEXQ_ROLLOVER_TEXT_COLOR).get_color(), QColor(1, 2, 3));
    EXPECT_EQ(VEXQ_COLOR(VEXQ_WHITE_COLOR).get_color(), Qt::white);
    EXPECT_EQ(*VEXQ_PEN(VEXQ_BLACK_PEN).get_pen(), QPen(Qt::red, 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    EXPECT_FALSE(VEXQ_FONT::can_change_default_font(VEXQ_GUI_FONT));
    EXPECT_EQ(QApplication::font().pointSize(), 14);

    VEXQ_COLOR::reset_colors({VEXQ_ROLLOVER_TEXT_COLOR});
    VEXQ_FONT::save_fonts_in_registry();
    EXPECT_FALSE(settings().contains("VEXQ_ROLLOVER_TEXT_COLOR"));
    EXPECT_EQ(settings().value("VEXQ_GUI_FONT").toString(),
              "0 VEXQ_RED_COLOR VEXQ_WINDOW_BACKGROUND_COLOR 14 1 0 0 1 0 5, Some Face");
}

TEST_F(Registry, OtherVersionsAndRegressionRunsIgnoreSavedValues) {
    restart_with("#010203", USABLE_PEN, USABLE_FONT, -1);
    expect_defaults();
    const auto restore = gsl::finally([was_on = tst_is_regtest_mode()] { tst_set_regtest_mode(was_on); });
    tst_set_regtest_mode(true);
    restart_with("#010203", USABLE_PEN, USABLE_FONT);
    expect_defaults();
}

TEST_F(Registry, UnusableValuesFallBackToTheDefaults) {
    const QString long_word(10000, 'x');
    const QStringList texts{"", " ", "junk", "#12", long_word,
                            // pens
                            "VEXQ_RED_COLOR 1 16 0 3", "VEXQ_RED_COLOR 1 16 0 3 0 0", "VEXQ_RED_COLOR 1 16 0 x 0",
                            "VEXQ_RED_COLOR 15 16 0 3 0", "VEXQ_RED_COLOR 1 17 0 3 0", "VEXQ_RED_COLOR 1 48 0 3 0",
                            "VEXQ_RED_COLOR 1 16 192 3 0", "VEXQ_RED_COLOR 1 16 0 -1 0", long_word + " 1 16 0 3 0",
                            // fonts
                            "1 a b 14 0 0 0 0 0 4 Face", "1 a b 14 0 0 0 0 0 4,  ", "1 a b 14 0 0 0 0 4, Face",
                            "1 a b 0 0 0 0 0 0 4, Face", "1 a b 14 0 0 0 0 0 9, Face", "1 a b 14 y 0 0 0 0 4, Face",
                            "1 a b 99999999999 0 0 0 0 0 4, Face", "1 " + long_word + " b 14 0 0 0 0 0 4, Face"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        restart_with(text, text, text);
        expect_defaults();
    }
}

void customise_and_save() {
    int count = 0;
    const QApplication application(count, nullptr);
    vexq_delete_gdi_manager();  // as a run of its own would make it
    vexq_create_gdi_manager();
    VEXQ_COLOR::set_default_color(VEXQ_ROLLOVER_TEXT_COLOR, QColor(0x12, 0xab, 0x34, 99));
    VEXQ_PEN::set_default_pen_color(VEXQ_BLACK_PEN, VEXQ_ROLLOVER_TEXT_COLOR);
    VEXQ_PEN::set_default_pen_width(VEXQ_BLACK_PEN, 6);
    VEXQ_FONT font;
    font.set_font(VEXQ_COLOR(), VEXQ_COLOR(), "Größe %1", 12, true, false);
    VEXQ_FONT::set_default_font(VEXQ_GUI_FONT, &font);
    VEXQ_PEN::save_pens_in_registry();
    VEXQ_FONT::save_fonts_in_registry();
}

// Customises in another process, before this one has an application, and saves into a home directory that is tidied
// after the test.
struct EARLIER_RUN {
    brenvox_testing::TIDY_HOME_DIRECTORY m_home;
    brenvox_testing::CHILD_RESULT m_result = brenvox_testing::run_forked(customise_and_save);
};
class RegistryOfALaterRun : protected EARLIER_RUN, public REGISTRY_TEST {};

TEST_F(RegistryOfALaterRun, DrawsWithWhatWasSaved) {
    ASSERT_EQ(m_result.exit_code, 0) << m_result.err;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(VEXQ_PEN(VEXQ_BLACK_PEN));
    painter.drawLine(0, 5, 10, 5);
    EXPECT_EQ(image.pixelColor(5, 3), QColor(0x12, 0xab, 0x34));
    EXPECT_EQ(image.pixelColor(5, 0), Qt::white);
    EXPECT_EQ(QApplication::font().family(), "Größe %1");
}

TEST_F(RegistryOfALaterRun, FindsTextsThatOtherReadersUnderstand) {
    const char* script = R"(
import configparser, sys
file = configparser.RawConfigParser()
file.optionxform = lambda name: name.split('\\')[-1] if 'VEXQ' in name else name
file.read(sys.argv[1])
values = {name: text for section in file.values() for name, text in section.items()}
for name in sys.argv[2:]:
    print(values[name])
)";
    EXPECT_EQ(brenvox_testing::output_of({"python3", "-c", script, settings().fileName().toStdString(),
                                          "VEXQ_ROLLOVER_TEXT_COLOR", "VEXQ_BLACK_PEN", "VEXQ_TOOLTIP_FONT"}),
              "#12ab34\n"
              "VEXQ_ROLLOVER_TEXT_COLOR 1 16 0 6 4279413556\n"
              "\"0 VEXQ_WINDOW_TOOLTIP_TEXT_COLOR VEXQ_WINDOW_TOOLTIP_BKGND_COLOR 9 0 0 0 0 0 0, Open Sans\"\n");
    ASSERT_EQ(rizi_gui_settings_register_tcl(), TCL_OK);
    EXPECT_EQ(ytcl_testing::eval("gui_settings::get_value system_font"), "bold 12pt \"Größe %1\"");
}

TEST(PartitionColors, AreBrightAndVaried) {
    std::set<int> hues;
    for (int draw = 0; draw < 5000; ++draw) {
        const QColor color = vexq_get_random_partition_color();
        ASSERT_TRUE(color.saturation() >= 75 && color.saturation() <= 199 && color.value() == 255);
        ASSERT_EQ(color.alpha(), 255);
        hues.insert(color.hue());
    }
    EXPECT_GT(hues.size(), 100U);
}

}  // namespace
