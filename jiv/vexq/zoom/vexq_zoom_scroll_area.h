#pragma once

#include <QEvent>
#include <QPointer>
#include <QScrollArea>

#include "jiv/vexq/vexq_export.h"
#include "jiv/vexq/zoom/vexq_view.h"

class QActionGroup;
class VEXQ_BIRDS_EYE_VIEW;
class VEXQ_TOOL_BAR;

// The scroll area of a VEXQ_VIEW. It owns the zoom commands and three mouse tools (zoom, pan, magnify), and turns the
// view's mouse, wheel and key events into zooming and scrolling. With no tool checked, the view is in selection mode.
//
//     area->setWidget(view);
//     area->setWidgetResizable(true);  // lets the view shrink again, and centre a small picture
//     area->set_view(view, true);
//     area->insert_modes(tool_group);
//     area->add_mode_actions(tool_bar);
//     area->insert_actions(view_menu, nullptr);
//
// Zooming without a view, or to an empty rectangle, is an internal error. Drags run a nested event loop, during which
// the view or the area may be deleted. GUI thread only.
class VEXQ_EXPORT VEXQ_ZOOM_SCROLL_AREA : public QScrollArea {
    Q_OBJECT

public:
    explicit VEXQ_ZOOM_SCROLL_AREA(QWidget* parent = nullptr);
    ~VEXQ_ZOOM_SCROLL_AREA() override;

    // The view is not owned. `with_overview` offers the overview window and the magnifying tool, for which the view
    // must implement its two painting hooks.
    void set_view(VEXQ_VIEW* view, bool with_overview);
    VEXQ_VIEW* get_view() const { return m_view; }
    void hide_birds_eye_view() const;

    // Whether the zoom tool's right button starts a zoom drag (the default) or a rubber band to zoom out into.
    void set_zoom_drag_mode(bool enabled) { m_zoom_drag_enabled = enabled; }
    // Whether dragging data toward an edge scrolls the view; on by default.
    void set_ensure_visible(bool enabled) { m_ensure_visible = enabled; }

    // ---- Actions, all owned by the area ----

    QAction* get_zoom_mode_action() const { return m_zoom_mode_action; }
    QAction* get_pan_mode_action() const { return m_pan_mode_action; }
    QAction* get_magnifying_action() const { return m_magnifying_action; }
    QAction* get_birds_eye_view_action() const { return m_birds_eye_view_action; }
    QAction* get_zoom_fit_action() const { return m_zoom_fit_action; }
    QAction* get_zoom_selection_action() const { return m_zoom_selection_action; }
    QAction* get_zoom_in_action() const { return m_zoom_in_action; }
    QAction* get_zoom_out_action() const { return m_zoom_out_action; }
    QAction* get_set_zoom_action() const { return m_set_zoom_action; }

    // The area and all its actions.
    void set_enabled(bool enabled);
    void show_actions(bool visible);

    // The three tools.
    void add_mode_actions(VEXQ_TOOL_BAR* bar);
    void remove_mode_actions(VEXQ_TOOL_BAR* bar);
    void insert_modes(QActionGroup* group);
    void remove_modes(QActionGroup* group);

    // The five zoom commands.
    void insert_actions(QWidget* widget, QAction* before);
    void remove_actions(QWidget* widget);

    // ---- Zooming and scrolling ----

    // Both centre the rectangle; the first also makes it fill the area.
    virtual void zoom_on_logical_rect(const QRect& rect);
    virtual void scroll_to_logical_rect(const QRect& rect);

    QPoint map_coord_from_scroll_area_to_view(QPoint point) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Treats the event as a press of the zoom tool, with or without following a drag. False if it is no mouse event.
    bool zoom_mode_mouse_press_event(QEvent* event, bool show_gesture);

public Q_SLOTS:
    // Makes a rectangle of the view's pixels fill the area.
    virtual void zoom_rect(const QRect& rect);

    // The point, in the view's pixels, keeps its place on the screen. Null stands for the pointer while that is over
    // the view, and otherwise for the centre.
    virtual void zoom_in(QPoint* point = nullptr, float delta = VEXQ_VIEW::ZOOM_STEP);
    virtual void zoom_out(QPoint* point = nullptr, float delta = VEXQ_VIEW::ZOOM_STEP);
    virtual void zoom_fit();

    // Gives the view the cursor of that tool.
    void on_switch_mode(QAction* action);

    // One step of a pan drag, at a global position. False for an event that has no bearing on panning.
    bool pan_view(QEvent::Type event_type, const QPoint& point, Qt::MouseButtons mouse_button = Qt::LeftButton);

    // A click of the zoom tool: one step in, or out with the right button or Shift.
    void zoom_mode_no_mouse_gesture(QMouseEvent* mouse_event, bool show_right_click_rect = true);

    // Moves the pointer onto the logical point that was under it before the last zoom.
    void adjust_cursor();

Q_SIGNALS:
    void zoom_level_changed(float zoom_level);
    // Releasing Ctrl or Shift has unchecked the pan tool; the owner now chooses the next mode and its cursor.
    void pan_mode_off();

protected Q_SLOTS:
    virtual void zoom_selected();
    // Shrinks what is visible into a rectangle of the view's pixels.
    virtual void zoom_out_rect(const QRect& rect);
    // A hook for derived areas; does nothing here.
    virtual void set_zoom(float factor);
    void open_set_zoom_dlg();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    bool current_mode_supports_mouse_gesture(const QPoint& point);

    // Posts a mouse move to the view, so that whatever follows the pointer catches up with a scroll or zoom.
    void send_fake_mouse_event();

private:
    QList<QAction*> mode_actions() const;
    QList<QAction*> zoom_actions() const;
    QList<QAction*> all_actions() const;
    void create_birds_eye_view();

    void check_zoom_target(const QRect& rect) const;
    void fill_with(const QRect& logical, const QSize& room);
    void center_on(const QRect& logical, const QSize& room);
    void widen_scroll_ranges();
    void scroll_to(double x, double y);
    void announce_zoom();

    void start_temporary_pan(const QEvent* event);
    void end_temporary_pan(const QKeyEvent* event);
    bool filter_zoom_mode(QEvent* event);
    bool filter_zoom_press(QMouseEvent* event);
    bool filter_pan_mode(QEvent* event);
    bool filter_magnifying_mode(QEvent* event);
    bool filter_selection_mode(QEvent* event);
    bool filter_selection_press(QEvent* event);
    void zoom_one_step(bool out);
    void zoom_by_wheel(const QWheelEvent* event, bool in);
    bool scroll_by_key(int key);
    void set_zoom_cursor(bool out);
    void queue_adjust_cursor();

    QAction* m_zoom_mode_action;
    QAction* m_pan_mode_action;
    QAction* m_magnifying_action;
    QAction* m_birds_eye_view_action;
    QAction* m_zoom_fit_action;
    QAction* m_zoom_selection_action;
    QAction* m_zoom_in_action;
    QAction* m_zoom_out_action;
    QAction* m_set_zoom_action;
    QPointer<VEXQ_VIEW> m_view;
    QPointer<VEXQ_BIRDS_EYE_VIEW> m_birds_eye_view;
    QPoint m_anchor;  // in the view's pixels; global while panning or magnifying
    QPoint m_logical_anchor;
    bool m_panning = false;
    bool m_zoom_drag_enabled = true;
    bool m_ensure_visible = true;
    QPoint m_pan_start;  // the scroll bars' values at the press
};
