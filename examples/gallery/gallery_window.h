#pragma once

#include "examples/gallery/gallery.h"
#include "jiv/vexq/window/vexq_main_window.h"

class VEXQ_DOCK_WIDGET;

// Offers every exhibit in a menu and in the flow navigator, among a tool bar and two docks.
class GALLERY_WINDOW : public VEXQ_MAIN_WINDOW {
    Q_OBJECT

public:
    GALLERY_WINDOW();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add_exhibits();
    void add_tool_bar();
    void add_icon_dock();
    void add_log_dock();
    void add_dock(Qt::DockWidgetArea area, VEXQ_DOCK_WIDGET* dock, const QIcon& icon);
    void open(const GALLERY_SECTION::EXHIBIT& exhibit);

    QMenu* m_view_menu;
};
