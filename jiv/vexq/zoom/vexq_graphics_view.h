// The counterparts of VEXQ_VIEW for windows built on Qt's graphics-view framework. GUI thread only.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "jiv/vexq/vexq_export.h"

class VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET;
class VEXQ_BIRDS_EYE_VIEW;

// The timings of one paint, by the names of its stages. A scene's painting code adds to them.
struct VEXQ_EXPORT VEXQ_PERF_DEBUG {
    void clear();

    // One line for each timed stage, each begun by a line break.
    std::string to_string();

    std::map<std::string, int> m_microseconds;
    std::map<std::string, int> m_calls;
};

// The viewport of a VEXQ_GRAPHICS_VIEW, and so the widget that QGraphicsItem::paint is given.
class VEXQ_EXPORT VEXQ_VIEWPORT : public QWidget {
    Q_OBJECT

public:
    VEXQ_VIEWPORT();
    ~VEXQ_VIEWPORT() override;

    // Never null. Cleared at the start of every paint.
    VEXQ_PERF_DEBUG* perf_debug() const { return m_perf_debug.get(); }

private:
    std::unique_ptr<VEXQ_PERF_DEBUG> m_perf_debug;
};

// The base of the scenes that an overview can name as its source (VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET).
class VEXQ_EXPORT VEXQ_GRAPHICS_SCENE : public QGraphicsScene {
    Q_OBJECT

public:
    VEXQ_GRAPHICS_SCENE();
    ~VEXQ_GRAPHICS_SCENE() override;
};

// A graphics view that can own an overview of its scene. With the INI switch vexq_graphics_view_perf_debug on, it shows
// in its corner how long each paint took.
class VEXQ_EXPORT VEXQ_GRAPHICS_VIEW : public QGraphicsView {
    Q_OBJECT

public:
    explicit VEXQ_GRAPHICS_VIEW(QWidget* parent = nullptr);
    ~VEXQ_GRAPHICS_VIEW() override;

    // Makes the hidden overview, and the action that shows it, as children. The view must have a scene,
    // which has its final extent and lives as long as the overview is used.
    void create_birds_eye_view();

    // Null before create_birds_eye_view().
    VEXQ_BIRDS_EYE_VIEW* get_birds_eye_view() const { return m_birds_eye_view; }
    QAction* get_birds_eye_view_action() const { return m_birds_eye_view_action; }

    // ---- Internal errors before create_birds_eye_view() ----

    void create_birds_eye_view_action();
    void hide_birds_eye_view();
    void update_birds_eye_view();

    // Lets the overview steer another view of the same scene.
    void set_bev_source_graphics_view(VEXQ_GRAPHICS_VIEW* gv);

    // The first changes the overview's transform and makes the result its default; the second adds to that default.
    void preset_bev_transform(const QTransform& transform, bool combine);
    void combine_with_default_bev_transform(const QTransform& transform);

    // Fits the rectangle into the view. The overview calls it with the rectangle that the user drew there.
    virtual void focus_on_scene_rect(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET& overview_content() const;
    VEXQ_PERF_DEBUG* perf_debug() const;
    void paint_perf_debug(QPaintEvent* event);

    VEXQ_BIRDS_EYE_VIEW* m_birds_eye_view = nullptr;
    QAction* m_birds_eye_view_action = nullptr;
    uint64_t m_paint_start;  // microseconds
    QRectF m_overlay_rect;
};
