#include "jiv/vexq/icons/vexq_global_images.h"

#include <QBitmap>
#include <QMovie>
#include <algorithm>

#include "jiv/vexq/internal/vexq_check.h"

namespace {

struct CURSOR_ROW {
    VEXQ_CURSOR_ENUM id;
    const char* stem;  // of the image "<stem>.png" and its mask "<stem>_mask.png"
    QPoint hot_spot;
};

template <class ENUM>
struct FILE_ROW {
    ENUM id;
    const char* path;
};

constexpr CURSOR_ROW CURSORS[] = {
    {VEXQ_ZOOM_IN_CURSOR, ":/cursors/vexq_zoomin_cur", {11, 11}},
    {VEXQ_ZOOM_OUT_CURSOR, ":/cursors/vexq_zoomout_cur", {11, 11}},
    {VEXQ_CLOCK_ASSIGNMENT_CURSOR, ":/cursors/vexq_clock_assignment_cursor", {0, 0}},
    {VEXQ_CREATE_REGION_CURSOR, ":/cursors/vexq_create_region_cursor", {0, 0}},
    {VEXQ_MOVE_CURSOR, ":/cursors/vexq_move_cursor", {8, 8}},
    {VEXQ_ARROW_CURSOR, ":/cursors/vexq_arrow_cursor", {8, 6}},
    {VEXQ_FORBIDDEN_CURSOR, ":/cursors/vexq_forbidden_cursor", {15, 15}},
    {VEXQ_ARROW_FORBIDDEN_CURSOR, ":/cursors/vexq_arrow_forbidden_cursor", {4, 2}},
    {VEXQ_MAGNIFYING_CURSOR, ":/cursors/vexq_magnifying_cur", {11, 11}},
};

constexpr FILE_ROW<VEXQ_PIXMAP_ENUM> PIXMAPS[] = {
    {VEXQ_SPLASH_SCREEN_PIXMAP, ":/pixmaps/vexq_splash_screen.png"},
    {VEXQ_EXPLORATION_SPLASH_SCREEN_PIXMAP, ":/pixmaps/vexq_exploration_splash_screen.png"},
    {VEXQ_NOTIVO_SPLASH_SCREEN_PIXMAP, ":/pixmaps/vexq_notivo_splash_screen.png"},
    {VEXQ_NOTIVO_INFO_PIXMAP, ":/pixmaps/vexq_notivo_info.png"},
    {VEXQ_NOTIVO_MAJOR_UPDATE_PIXMAP, ":/pixmaps/vexq_notivo_major_update.png"},
    {VEXQ_NOTIVO_MINOR_UPDATE_PIXMAP, ":/pixmaps/vexq_notivo_minor_update.png"},
    {VEXQ_NOTIVO_VCI_PIXMAP, ":/pixmaps/vexq_notivo_vci.png"},
    {VEXQ_NOTIVO_DNSP_PIXMAP, ":/pixmaps/vexq_notivo_dnsp.png"},
    {VEXQ_NOTIVO_DNSR_PIXMAP, ":/pixmaps/vexq_notivo_dnsr.png"},
    {VEXQ_DOCUMENTATION_URL_PIXMAP, ":/pixmaps/vexq_documentation_url.png"},
    {VEXQ_NOTIFICATION_CENTER_PIXMAP, ":/pixmaps/vexq_notification_center.png"},
    {VEXQ_MDI_WATERMARK_PIXMAP, ":/pixmaps/vexq_mdi_watermark.png"},
    {VEXQ_WELCOME_SCREEN_PIXMAP, ":/pixmaps/vexq_welcome_screen.png"},
    {VEXQ_OUT_OF_DATE_WATERMARK_PIXMAP, ":/pixmaps/vexq_out_of_date_watermark.png"},
    {VEXQ_PLUGIN_WIZARD_CEC_PIXMAP, ":/pixmaps/vexq_plugin_wizard_cec.png"},
    {VEXQ_PLUGIN_WIZARD_CONFIG_PIXMAP, ":/pixmaps/vexq_plugin_wizard_config.png"},
    {VEXQ_WEB_WELCOME_SCREEN_PIXMAP, ":/pixmaps/vexq_web_welcome_screen.png"},
    {VEXQ_TEXT_EDITOR_ERROR_INDICATOR_PIXMAP, ":/pixmaps/vexq_text_editor_error_indicator.png"},
    {VEXQ_IP_UPGRADE_SCREENSHOT_PIXMAP, ":/pixmaps/vexq_ip_upgrade_screenshot.png"},
    {VEXQ_COMPANY_LOGO_PIXMAP, ":/pixmaps/vexq_company_logo.svg"},
};

constexpr FILE_ROW<VEXQ_MOVIE_ENUM> MOVIES[] = {
    {VEXQ_BUSY_SPINNER_MOVIE, ":/movies/vexq_busy_spinner.gif"},
    {VEXQ_GENERATION_WHEEL_MOVIE, ":/movies/vexq_generation_wheel.gif"},
};

template <class ROW, size_t COUNT>
const ROW& row_of(const ROW (&table)[COUNT], decltype(ROW::id) id, const char* complaint) {
    const ROW* row = std::ranges::find(table, id, &ROW::id);
    VEXQ_CHECK_TEXT(row != std::end(table), complaint);
    return *row;
}

}  // namespace

QCursor vexq_get_cursor(VEXQ_CURSOR_ENUM cursor) {
    const CURSOR_ROW& row = row_of(CURSORS, cursor, "Invalid cursor type");
    const QBitmap mask(QString(row.stem) + "_mask.png");
    const QBitmap image(QString(row.stem) + ".png");
    return QCursor(image, mask, row.hot_spot.x(), row.hot_spot.y());
}

QPixmap vexq_get_pixmap(VEXQ_PIXMAP_ENUM pixmap) {
    return QPixmap(QString(row_of(PIXMAPS, pixmap, "Invalid pixmap type").path));
}

QMovie* vexq_get_movie(VEXQ_MOVIE_ENUM movie) {
    return new QMovie(QString(row_of(MOVIES, movie, "Invalid movie type").path));
}
