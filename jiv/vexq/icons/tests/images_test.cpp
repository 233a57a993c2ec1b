#include <gmock/gmock.h>

#include <QBitmap>
#include <QDir>
#include <QFontDatabase>
#include <QMovie>

#include "jiv/vexq/icons/vexq_global_images.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"

namespace {

using IMAGES = brenvox_testing::GUI_TEST;
using testing::HasSubstr;

TEST_F(IMAGES, CursorsHaveAShapeInsideAMaskThatCoversTheHotSpot) {
    const QPoint hot_spots[] = {{11, 11}, {11, 11}, {0, 0}, {0, 0}, {8, 8}, {8, 6}, {15, 15}, {4, 2}, {11, 11}};
    for (int value = 1; value <= 9; ++value) {
        SCOPED_TRACE(value);
        const QCursor cursor = vexq_get_cursor(static_cast<VEXQ_CURSOR_ENUM>(value));
        const QBitmap bitmap = cursor.bitmap(Qt::ReturnByValue);
        const QRegion shape(bitmap);
        const QRegion mask(cursor.mask(Qt::ReturnByValue));
        EXPECT_EQ(bitmap.size(), QSize(32, 32));
        EXPECT_EQ(cursor.hotSpot(), hot_spots[value - 1]);
        EXPECT_FALSE(shape.isEmpty());
        EXPECT_TRUE((shape - mask).isEmpty());
        EXPECT_TRUE(mask.boundingRect().contains(cursor.hotSpot()));
        EXPECT_FALSE(mask.contains(QPoint(31, 0)));
    }
}

TEST_F(IMAGES, PixmapsHaveTheirSizesAndDifferFromEachOther) {
    const struct {
        std::vector<int> values;
        QSize size;
        bool has_alpha;
    } cases[] = {
        {{1, 2, 13, 17}, {640, 480}, false},
        {{3}, {640, 480}, true},
        {{4, 5, 6, 7, 8, 9, 10, 11}, {170, 20}, true},
        {{12}, {518, 133}, true},
        {{14}, {83, 70}, false},
        {{15}, {74, 181}, false},
        {{16}, {115, 248}, false},
        {{20}, {16, 16}, true},
        {{21}, {674, 262}, true},
        {{22}, {128, 128}, true},
    };
    QList<QImage> seen;
    for (const auto& [values, size, has_alpha] : cases) {
        for (const int value : values) {
            const QPixmap pixmap = vexq_get_pixmap(static_cast<VEXQ_PIXMAP_ENUM>(value));
            EXPECT_EQ(pixmap.size(), size) << value;
            EXPECT_EQ(pixmap.hasAlphaChannel(), has_alpha) << value;
            EXPECT_FALSE(seen.contains(pixmap.toImage())) << value;
            seen << pixmap.toImage();
        }
    }
}

TEST_F(IMAGES, MoviesComeStoppedAndLoopForEver) {
    for (const auto& [id, frames, delay] : {std::tuple(VEXQ_BUSY_SPINNER_MOVIE, "12 images", "delay 0.10s"),
                                            std::tuple(VEXQ_GENERATION_WHEEL_MOVIE, "4 images", "delay 0.05s")}) {
        const std::unique_ptr<QMovie> movie(vexq_get_movie(id));
        EXPECT_TRUE(movie->isValid());
        EXPECT_EQ(movie->state(), QMovie::NotRunning);
        EXPECT_EQ(movie->parent(), nullptr);

        QFile file(movie->fileName());
        ASSERT_TRUE(file.open(QFile::ReadOnly));
        EXPECT_THAT(brenvox_testing::output_of({"gifsicle", "--info"}, {.input = file.readAll().toStdString()}),
                    AllOf(HasSubstr(frames), HasSubstr(delay), HasSubstr("screen 16x16"), HasSubstr("loop forever")));
    }
}

TEST_F(IMAGES, TheBundleHoldsTheFontsAndTheBetaTexture) {
    const QFileInfoList fonts = QDir(":/fonts").entryInfoList();
    EXPECT_EQ(fonts.size(), 8);
    for (const QFileInfo& font : fonts) {
        EXPECT_GE(QFontDatabase::addApplicationFont(font.filePath()), 0) << qPrintable(font.fileName());
    }
    EXPECT_FALSE(QPixmap(":icons/vexq_beta.png").isNull());
}

TEST(IMAGE_VALUES, ThoseWithoutAnEnumeratorAreInternalErrors) {
    for (const int value : {0, 10}) {
        EXPECT_INTERNAL_ERROR(vexq_get_cursor(static_cast<VEXQ_CURSOR_ENUM>(value)), "Invalid cursor type");
    }
    for (const int value : {0, 18, 19, 23}) {
        EXPECT_INTERNAL_ERROR(vexq_get_pixmap(static_cast<VEXQ_PIXMAP_ENUM>(value)), "Invalid pixmap type");
    }
    for (const int value : {0, 3}) {
        EXPECT_INTERNAL_ERROR(delete vexq_get_movie(static_cast<VEXQ_MOVIE_ENUM>(value)), "Invalid movie type");
    }
}

}  // namespace
