#pragma once

#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/vexq_export.h"

class QGraphicsScene;
class VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET;
class VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET;
class VEXQ_BIRDS_EYE_VIEW_WIDGET;
class VEXQ_VIEW;
class VEXQ_ZOOM_SCROLL_AREA;

// The overview: a small window over a zoomable view that shows the whole picture and marks the visible part. Dragging
// the mark scrolls the view, and a rectangle drawn with the right button zooms it. The window starts hidden, in the
// top-left corner of its parent. VEXQ_ZOOM_SCROLL_AREA and VEXQ_GRAPHICS_VIEW make their own. GUI thread only.
class VEXQ_EXPORT VEXQ_BIRDS_EYE_VIEW : public VEXQ_DOCK_WIDGET {
    Q_OBJECT

public:
    // Keeps the size that suits the scene now.
    VEXQ_BIRDS_EYE_VIEW(QGraphicsScene* scene, QWidget* parent);
    // Follows the view's logical rectangle at every update_geometry().
    VEXQ_BIRDS_EYE_VIEW(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view);
    ~VEXQ_BIRDS_EYE_VIEW() override;

    // Null in the overview of a scroll area.
    VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET* get_birds_eye_graphics_view_widget() const {
        return m_birds_eye_graphics_view;
    }

    QSize sizeHint() const override;

    // Where the window may stand: its host without the visible scroll bars.
    QRect get_scroll_area_visible_rect() const;

public Q_SLOTS:
    // A move toward the side on which the window already stands is an internal error.
    void do_move_widget_to_left();
    void do_move_widget_to_right();
    void do_move_widget_to_top();
    void do_move_widget_to_bottom();
    void do_move_widget_to_diagonal();

    // Puts the window's top-left corner there, unless part of it would leave the visible rectangle.
    void do_update_geometry(const QPoint& global_point);

    // Puts the window into its corner, at its natural size.
    void update_geometry();

private Q_SLOTS:
    void on_top_level_changed(bool top_level);

private:
    // Bit 0 is set on the right, bit 1 at the bottom.
    enum CORNER { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };

    static CORNER corner_of(const QPoint& point, const QRect& area);

    void set_up(QWidget* content);
    QSize get_size() const;
    QWidget* host() const;
    bool on_right() const { return m_corner == TOP_RIGHT || m_corner == BOTTOM_RIGHT; }
    bool at_bottom() const { return m_corner == BOTTOM_LEFT || m_corner == BOTTOM_RIGHT; }
    void move_across(Qt::Orientations directions);
    void update_geometry(const QRect& area, int width, int height);
    void update_titlebar_button_status();

    bool m_in_scroll_area;
    VEXQ_BIRDS_EYE_VIEW_WIDGET* m_birds_eye_view = nullptr;
    VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET* m_birds_eye_graphics_view = nullptr;
    VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET* m_titlebar = nullptr;
    CORNER m_corner = TOP_LEFT;
};
