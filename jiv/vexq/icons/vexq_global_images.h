// The cursors, pictures and animations of the library's embedded resources. Every call loads its object anew, on the
// GUI thread. A value that is no enumerator is an internal error.
#pragma once

#include <QCursor>
#include <QPixmap>

#include "jiv/vexq/vexq_export.h"

class QMovie;

enum VEXQ_CURSOR_ENUM : int {
    VEXQ_ZOOM_IN_CURSOR = 1,
    VEXQ_ZOOM_OUT_CURSOR,
    VEXQ_CLOCK_ASSIGNMENT_CURSOR,
    VEXQ_CREATE_REGION_CURSOR,
    VEXQ_MOVE_CURSOR,
    VEXQ_ARROW_CURSOR,
    VEXQ_FORBIDDEN_CURSOR,
    VEXQ_ARROW_FORBIDDEN_CURSOR,
    VEXQ_MAGNIFYING_CURSOR,
};

enum VEXQ_PIXMAP_ENUM : int {
    VEXQ_SPLASH_SCREEN_PIXMAP = 1,
    VEXQ_EXPLORATION_SPLASH_SCREEN_PIXMAP,
    VEXQ_NOTIVO_SPLASH_SCREEN_PIXMAP,
    VEXQ_NOTIVO_INFO_PIXMAP,
    VEXQ_NOTIVO_MAJOR_UPDATE_PIXMAP,
    VEXQ_NOTIVO_MINOR_UPDATE_PIXMAP,
    VEXQ_NOTIVO_VCI_PIXMAP,
    VEXQ_NOTIVO_DNSP_PIXMAP,
    VEXQ_NOTIVO_DNSR_PIXMAP,
    VEXQ_DOCUMENTATION_URL_PIXMAP,
    VEXQ_NOTIFICATION_CENTER_PIXMAP,
    VEXQ_MDI_WATERMARK_PIXMAP,
    VEXQ_WELCOME_SCREEN_PIXMAP,
    VEXQ_OUT_OF_DATE_WATERMARK_PIXMAP,
    VEXQ_PLUGIN_WIZARD_CEC_PIXMAP,
    VEXQ_PLUGIN_WIZARD_CONFIG_PIXMAP,
    VEXQ_WEB_WELCOME_SCREEN_PIXMAP,
    VEXQ_TEXT_EDITOR_ERROR_INDICATOR_PIXMAP = 20,
    VEXQ_IP_UPGRADE_SCREENSHOT_PIXMAP,
    VEXQ_COMPANY_LOGO_PIXMAP,
};

enum VEXQ_MOVIE_ENUM : int {
    VEXQ_BUSY_SPINNER_MOVIE = 1,
    VEXQ_GENERATION_WHEEL_MOVIE,
};

VEXQ_EXPORT QCursor vexq_get_cursor(VEXQ_CURSOR_ENUM cursor);

// The company logo is an SVG file: without Qt's SVG image plug-in it is null.
VEXQ_EXPORT QPixmap vexq_get_pixmap(VEXQ_PIXMAP_ENUM pixmap);

// A new movie, not started and without a parent. The caller owns it.
[[nodiscard]] VEXQ_EXPORT QMovie* vexq_get_movie(VEXQ_MOVIE_ENUM movie);
