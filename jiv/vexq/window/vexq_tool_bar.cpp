#include "jiv/vexq/window/vexq_tool_bar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_value_names.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

namespace {

constexpr QSize SMALLEST_SCREEN_FOR_LARGE_ICONS(1600, 1080);
constexpr double LARGE_ICON_SCALE = 1.5;

bool is_screen_small() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && (screen->availableSize().width() < SMALLEST_SCREEN_FOR_LARGE_ICONS.width() ||
                                 screen->availableSize().height() < SMALLEST_SCREEN_FOR_LARGE_ICONS.height());
}

}  // namespace

VEXQ_TOOL_BAR::VEXQ_TOOL_BAR(const QString& title, QWidget* parent) : QToolBar(title, parent) {
    setup();
}

VEXQ_TOOL_BAR::VEXQ_TOOL_BAR(QWidget* parent) : QToolBar(parent) {
    setup();
}

VEXQ_TOOL_BAR::~VEXQ_TOOL_BAR() = default;

void VEXQ_TOOL_BAR::setup() {
    set_large_icons(get_large_icon_setting(parentWidget()));
    // For the main window's F1. During construction this is always the base class's topic.
    setAccessibleName(QString::fromStdString(VEXQ_TOOL_BAR::get_help_topic_string()));
}

bool VEXQ_TOOL_BAR::get_large_icon_setting(QWidget* /*parent*/) {
    static const bool is_forced_small = cfg_is_on("small_icons", false);
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::TOOLBAR);
    if (!key.contains(RIZI_VEXQ_TOOLBAR_LARGE_ICONS) && is_screen_small()) {
        key.setValue(RIZI_VEXQ_TOOLBAR_LARGE_ICONS, false);
    }
    return !is_forced_small && key.value(RIZI_VEXQ_TOOLBAR_LARGE_ICONS, true).toBool();
}

void VEXQ_TOOL_BAR::set_large_icons(bool large) {
    const int line_height = QFontMetrics(*VEXQ_FONT(VEXQ_GUI_FONT).get_font()).height();
    const int side = large ? static_cast<int>(line_height * LARGE_ICON_SCALE) : line_height;
    setIconSize({side, side});
    RIZI_REGISTRY_KEY(RIZI_REGISTRY_KEY::TOOLBAR).setValue(RIZI_VEXQ_TOOLBAR_LARGE_ICONS, large);
}

void VEXQ_TOOL_BAR::set_large_icons(VEXQ_MAIN_WINDOW* window, bool large) {
    for (VEXQ_TOOL_BAR* bar : window->findChildren<VEXQ_TOOL_BAR*>()) {
        bar->set_large_icons(large);
    }
}

void VEXQ_TOOL_BAR::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        vexq_show_context_help(get_help_topic_string());
    } else {
        QToolBar::keyPressEvent(event);
    }
}

std::string VEXQ_TOOL_BAR::get_help_topic_string() {
    return "Customize";
}
