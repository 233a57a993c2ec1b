// The two kinds of picture inside a VEXQ_BIRDS_EYE_VIEW. GUI thread only.
#pragma once

#include <QFrame>
#include <QPointer>

#include "jiv/vexq/vexq_export.h"
#include "jiv/vexq/zoom/vexq_graphics_view.h"
#include "jiv/vexq/zoom/vexq_view.h"

class VEXQ_ZOOM_SCROLL_AREA;

// A frame into which a VEXQ_VIEW paints itself through paint_birds_eye_view().
class VEXQ_EXPORT VEXQ_BIRDS_EYE_VIEW_WIDGET : public QFrame {
    Q_OBJECT

public:
    VEXQ_BIRDS_EYE_VIEW_WIDGET(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view, QWidget* parent);
    ~VEXQ_BIRDS_EYE_VIEW_WIDGET() override;

    VEXQ_ZOOM_SCROLL_AREA* get_scroll_area() const { return m_scroll_area; }
    VEXQ_VIEW* get_source_view() const { return m_source_view; }

    QSize sizeHint() const override { return get_size(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QSize get_size() const;

private:
    QTransform logical_to_overview() const;
    void paint_picture(QPaintEvent* event);
    void paint_visible_rect();

    VEXQ_ZOOM_SCROLL_AREA* m_scroll_area;
    QPointer<VEXQ_VIEW> m_source_view;
    QRect m_visible_rect;  // the mark, as last drawn
    QPoint m_drag_point;
};

// A second view of a scene, fitted to it. It steers its source view: at first its grandparent, if that is a
// VEXQ_GRAPHICS_VIEW. Without a source view, drags do nothing.
class VEXQ_EXPORT VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET : public VEXQ_GRAPHICS_VIEW {
    Q_OBJECT

public:
    // The parent must have a parent.
    VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET(QGraphicsScene* scene, QWidget* parent);
    ~VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET() override;

    // Null for a scene of another class.
    VEXQ_GRAPHICS_SCENE* get_source_graphics_scene() const {
        return qobject_cast<VEXQ_GRAPHICS_SCENE*>(m_source_graphics_scene);
    }
    void set_source_graphics_view(VEXQ_GRAPHICS_VIEW* view) { m_source_graphics_view = view; }

    // At first the transform that fits the scene; updating takes the current one.
    QTransform get_default_transform() const { return m_default_transform; }
    void update_default_transform() { m_default_transform = transform(); }

    // Marks that part of the scene as the visible one.
    void set_focus_rect(const QRectF& scene_rect);

    // Only from within a paint of the viewport.
    void paint_focus_rect();

    QSize sizeHint() const override { return get_size(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QSize get_size() const;

private:
    QPointer<QGraphicsScene> m_source_graphics_scene;
    QPointer<VEXQ_GRAPHICS_VIEW> m_source_graphics_view;
    QTransform m_default_transform;
    QRect m_focus_rect;  // the mark, in the viewport
    QPoint m_drag_point;
};
