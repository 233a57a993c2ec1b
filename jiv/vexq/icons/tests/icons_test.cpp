#include "jiv/vexq/icons/vexq_icons.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include "jiv/vexq/icons/vexq_file_type_icon.h"
#include "jiv/vexq/tests/gui_test.h"

namespace {

using ICONS = brenvox_testing::GUI_TEST;

QImage render(VEXQ_ICON_ENUM icon, int size, QIcon::State state = QIcon::Off) {
    return vexq_get_icon(icon).pixmap(size, QIcon::Normal, state).toImage();
}

bool is_blank(const QImage& image) {
    QImage blank = image;
    blank.fill(Qt::transparent);
    return image == blank;
}

TEST_F(ICONS, EveryIconHasItsFilesAndDrawsSomething) {
    int file_count = 0;
    for (int value = 1; value <= 784; ++value) {
        const auto icon = static_cast<VEXQ_ICON_ENUM>(value);
        for (const QString& path : vexq_get_icon_file_names(icon)) {
            EXPECT_TRUE(QFile(path).open(QFile::ReadOnly)) << qPrintable(path);
            ++file_count;
        }
        for (const int size : {16, 32}) {
            EXPECT_EQ(is_blank(render(icon, size)), icon == VEXQ_EMPTY_ICON) << value;
        }
    }
    EXPECT_EQ(file_count, 787);
    EXPECT_FALSE(vexq_get_icon(VEXQ_EMPTY_ICON).isNull());
}

TEST_F(ICONS, EveryEnumeratorIsFoundByItsName) {
    QFile enumeration(VEXQ_ICON_ENUMERATION);
    ASSERT_TRUE(enumeration.open(QFile::ReadOnly));
    const QRegularExpression enumerator(R"(^    (VEXQ_\w+_ICON) = (\d+),$)", QRegularExpression::MultilineOption);
    int expected = 0;
    for (auto matches = enumerator.globalMatch(enumeration.readAll()); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        EXPECT_EQ(match.captured(2).toInt(), ++expected);
        EXPECT_EQ(vexq_get_icon_enum(match.captured(1)), expected) << qPrintable(match.captured(1));
    }
    EXPECT_EQ(expected, 784);
}

TEST_F(ICONS, NamesValuesAndPathsAreStable) {
    const struct {
        const char* name;
        int value;
        const char* paths;
    } cases[] = {
        {"VEXQ_BACK_ANNOTATE_ICON", 15, ":/icons/svg/vexq_back_annotate.svg"},
        {"VEXQ_BIDIR_GROUP_SMALL_ICON", 18, ":/icons/svg/vexq_bidir_group.svg"},
        {"VEXQ_CLOSE_PANE_ICON", 39, ":icons/svg/vexq_close_pane.svg"},
        {"VEXQ_FLAT_SHOW_IO_BANKS_ICON", 189, ":/icons/svg/vexq_show_io_bank.svg"},
        {"VEXQ_FLAT_STATUS_ICON", 192, ":/icons/flat/vexq_status.png"},
        {"VEXQ_OBJECT_ARITHMETIC_LEFT_SHIFT_ICON", 393, ":icons/vexq_object_arithmetic_left_shift.png"},
        {"VEXQ_OBJECT_BROWSER_ICON", 399, ":/icons/svg/vexq_object_browser.svg"},
        {"VEXQ_PUSHPIN_ICON", 535, ":/icons/svg/vexq_pushpin_up.svg :/icons/svg/vexq_pushpin_down.svg"},
        {"VEXQ_RUN_TCL_SCRIPT_10_ICON", 570, ":/icons/svg/vexq_tcl_script_10.svg"},
        {"VEXQ_SHOW_IO_BANK_ICON", 633, ":icons/svg/vexq_show_io_bank.svg"},
        {"VEXQ_ZOOM_TOOL_ICON", 784, ":/icons/svg/vexq_zoom_tool.svg"},
    };
    for (const auto& [name, value, paths] : cases) {
        EXPECT_EQ(vexq_get_icon_enum(name), value);
        EXPECT_EQ(vexq_get_icon_file_names(static_cast<VEXQ_ICON_ENUM>(value)).join(' '), paths);
    }
}

TEST_F(ICONS, UnknownValuesAndNamesGiveNothing) {
    for (const int value : {0, -1, 785}) {
        EXPECT_TRUE(vexq_get_icon(static_cast<VEXQ_ICON_ENUM>(value)).isNull());
        EXPECT_TRUE(vexq_get_icon_file_names(static_cast<VEXQ_ICON_ENUM>(value)).isEmpty());
    }
    for (const char* name : {"", "vexq_cut_icon", " VEXQ_CUT_ICON", "CUT_ICON", "VEXQ_CUT", "59"}) {
        EXPECT_EQ(vexq_get_icon_enum(name), VEXQ_ICON_NONE) << name;
    }
}

TEST_F(ICONS, PushpinsChangeWithTheirStateAndSharedFilesLookAlike) {
    EXPECT_NE(render(VEXQ_PUSHPIN_ICON, 16), render(VEXQ_PUSHPIN_ICON, 16, QIcon::On));
    EXPECT_NE(render(VEXQ_PUSHPIN_DOCKWIDGET_ICON, 12), render(VEXQ_PUSHPIN_DOCKWIDGET_ICON, 12, QIcon::On));
    EXPECT_EQ(render(VEXQ_SHOW_IO_BANK_ICON, 32), render(VEXQ_FLAT_SHOW_IO_BANKS_ICON, 32));
    EXPECT_EQ(render(VEXQ_LARGE_DOT_ICON, 32), render(VEXQ_SMALL_DOT_ICON, 32));
}

// Equal cache keys also show that the catalogue hands out shared copies.
TEST_F(ICONS, FileTypesShowTheirOwnIconOrTheGenericOne) {
    const auto key_of = [](int type) { return vexq_get_file_type_icon(static_cast<FIO_FILE_TYPE>(type)).cacheKey(); };
    QMap<qint64, QList<int>> types_by_icon;
    for (int type = -2; type <= 250; ++type) {
        types_by_icon[key_of(type)] << type;
    }
    const auto types_of = [&](VEXQ_ICON_ENUM icon) { return types_by_icon.value(vexq_get_icon(icon).cacheKey()); };
    EXPECT_EQ(types_by_icon.size(), 28);
    EXPECT_EQ(types_of(VEXQ_GENERIC_FILE_ICON).size(), 253 - 30);
    EXPECT_EQ(types_of(VEXQ_TEXT_EDITOR_ICON), QList({5, 47}));
    EXPECT_EQ(types_of(VEXQ_MEMORY_EDITOR_ICON), QList({40, 41}));
    EXPECT_EQ(types_of(VEXQ_FENDREL_ICON), QList({193, 215}));
    EXPECT_EQ(types_of(VEXQ_DESIGN_UNITS_V_ICON), QList({9}));
    EXPECT_EQ(types_of(VEXQ_RTL_SDC_FILE_ICON), QList({242}));
}

}  // namespace
