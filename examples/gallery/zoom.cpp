// A zoomable drawing and a graphics scene, each with its overview; the SVG widget and the object inspector.
#include <QActionGroup>
#include <QGraphicsItem>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>

#include "examples/gallery/gallery.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/widgets/vexq_svg_widget.h"
#include "jiv/vexq/widgets/vexq_widget_inspector.h"
#include "jiv/vexq/window/vexq_tool_bar.h"
#include "jiv/vexq/zoom/vexq_drag_tracker.h"
#include "jiv/vexq/zoom/vexq_graphics_view.h"
#include "jiv/vexq/zoom/vexq_set_zoom_dlg.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr int COLUMNS = 24;
constexpr int ROWS = 14;
constexpr int PITCH = 100;
constexpr QRect PLAN(0, 0, COLUMNS* PITCH, ROWS* PITCH);

struct TILE {
    QRect rect;
    QColor color;
    QString name;
};

std::vector<TILE> plan_tiles() {
    std::vector<TILE> tiles;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            tiles.push_back({QRect(column * PITCH, row * PITCH, PITCH, PITCH).adjusted(10, 10, -10, -10),
                             QColor::fromHsv(column * 360 / COLUMNS, 30 + row * 10, 245),
                             QChar('A' + column) + QString::number(row + 1)});
        }
    }
    return tiles;
}

// A plan of tiles. A click selects one, and a drag down and to the right selects a rectangle.
class PLAN_VIEW : public VEXQ_VIEW {
public:
    PLAN_VIEW() { set_logical_size(PLAN); }

    void paint(QPainter* painter, QPaintEvent*, QWidget*, QRect, bool) override {
        painter->fillRect(PLAN, Qt::white);
        for (const TILE& tile : m_tiles) {
            painter->fillRect(tile.rect, tile.color);
            painter->drawText(tile.rect, Qt::AlignCenter, tile.name);
        }
        if (!m_selection.isEmpty()) {
            VEXQ_DRAG_TRACKER::draw_resize_handles(painter, QPen(Qt::darkBlue, 0), m_selection, true);
        }
    }

    void paint_birds_eye_view(QPainter* painter, QPaintEvent*, QWidget*, QRect) override {
        for (const TILE& tile : m_tiles)
            painter->fillRect(tile.rect, tile.color);
    }

    QRect get_selected_rect() const override { return m_selection; }
    bool current_mode_supports_mouse_gesture(const QPoint&) override { return true; }
    void do_rect_selection(const QRect& rect, const QPoint&) override { select(get_logical(rect)); }

    void selection_mode_no_mouse_gesture(QMouseEvent* event) override {
        const QPoint point = get_logical(event->pos());
        const auto hit = std::ranges::find_if(m_tiles, [&](const TILE& tile) { return tile.rect.contains(point); });
        select(hit != m_tiles.end() ? hit->rect : QRect());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        adjust_painter(&painter);
        paint(&painter, event, this, event->rect(), false);
    }

private:
    void select(const QRect& rect) {
        m_selection = rect;
        update();
    }

    std::vector<TILE> m_tiles = plan_tiles();
    QRect m_selection{410, 310, 180, 80};
};

VEXQ_TOOL_BAR* add_tool_bar(QMainWindow* window) {
    auto* bar = new VEXQ_TOOL_BAR("Zoom", window);
    window->addToolBar(bar);
    return bar;
}

QWidget* create_drawing_page() {
    auto* window = new QMainWindow;
    auto* area = new VEXQ_ZOOM_SCROLL_AREA;
    auto* view = new PLAN_VIEW;
    area->setWidget(view);
    area->setWidgetResizable(true);
    area->set_view(view, true);
    window->setCentralWidget(area);

    VEXQ_TOOL_BAR* bar = add_tool_bar(window);
    auto* tools = new QActionGroup(window);
    QAction* select = tools->addAction(bar->addAction("Select", view, &QWidget::unsetCursor));
    select->setCheckable(true);
    select->setChecked(true);
    area->insert_modes(tools);
    area->add_mode_actions(bar);
    bar->addSeparator();
    area->insert_actions(bar, nullptr);
    bar->addAction(area->get_birds_eye_view_action());
    area->get_birds_eye_view_action()->trigger();

    QObject::connect(area, &VEXQ_ZOOM_SCROLL_AREA::pan_mode_off, select, &QAction::trigger);
    QObject::connect(area, &VEXQ_ZOOM_SCROLL_AREA::zoom_level_changed, window->statusBar(), [window](float level) {
        window->statusBar()->showMessage(QString("%1%").arg(level * 100.0, 0, 'f', 1));
    });
    return window;
}

QWidget* create_scene_page() {
    auto* window = new QMainWindow;
    auto* view = new VEXQ_GRAPHICS_VIEW;
    window->setCentralWidget(view);

    auto* scene = new VEXQ_GRAPHICS_SCENE;
    scene->setParent(window);
    scene->setSceneRect(PLAN);
    for (const TILE& tile : plan_tiles())
        scene->addEllipse(tile.rect, Qt::NoPen, tile.color)->setToolTip(tile.name);
    view->setScene(scene);
    view->create_birds_eye_view();
    add_tool_bar(window)->addAction(view->get_birds_eye_view_action());
    view->get_birds_eye_view_action()->trigger();
    return window;
}

QWidget* create_svg_page() {
    auto* widget = new VEXQ_SVG_WIDGET;
    widget->set_background(Qt::white);
    widget->load(QByteArray(R"(<svg width="100" height="100">
        <circle cx="50" cy="50" r="45" fill="steelblue"/>
        <path d="M28 52 44 68 74 34" fill="none" stroke="white" stroke-width="9"/></svg>)"));
    return widget;
}

const GALLERY_SECTION section("Views", [](GALLERY_SECTION& views) {
    views.add_page("Zoomable drawing", create_drawing_page);
    views.add_page("Graphics scene", create_scene_page);
    views.add_page("SVG image", create_svg_page);
    views.add_dialog("Zoom", [](QWidget* parent) { VEXQ_SET_ZOOM_DLG(10, 3200, parent).exec(); });
    views.add_dialog("Object inspector", [](QWidget*) { vexq_show_widget_inspector(); });
});

}  // namespace
