// The area's actions and zoom operations. vexq_zoom_scroll_area_input.cpp has its mouse, wheel and key handling.
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

#include <QAction>
#include <QActionGroup>
#include <QScrollBar>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/window/vexq_tool_bar.h"
#include "jiv/vexq/zoom/internal/vexq_drag_loop.h"
#include "jiv/vexq/zoom/internal/vexq_zoom_math.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view.h"
#include "jiv/vexq/zoom/vexq_set_zoom_dlg.h"

namespace {

// The search for a zoom at which a tiny selection covers a pixel. Its levels repeat after six steps.
constexpr float FIRST_SEARCH_LEVEL = 1.1f;
constexpr int SEARCH_STEPS = 6;

float to_percent(float level) {
    return static_cast<float>(level * 100.0);
}

}  // namespace

VEXQ_ZOOM_SCROLL_AREA::VEXQ_ZOOM_SCROLL_AREA(QWidget* parent)
    : QScrollArea(parent),
      m_zoom_mode_action(vexq_create_action(VEXQ_ZOOM_TOOL_ACTION, this)),
      m_pan_mode_action(vexq_create_action(VEXQ_PAN_TOOL_ACTION, this)),
      m_magnifying_action(vexq_create_action(VEXQ_MAGNIFYING_TOOL_ACTION, this)),
      m_birds_eye_view_action(vexq_create_action(VEXQ_BIRDS_EYE_VIEW_ACTION, this)),
      m_zoom_fit_action(vexq_create_action(VEXQ_ZOOM_FIT_ACTION, this)),
      m_zoom_selection_action(vexq_create_action(VEXQ_ZOOM_SELECTION_ACTION, this)),
      m_zoom_in_action(vexq_create_action(VEXQ_ZOOM_IN_ACTION, this)),
      m_zoom_out_action(vexq_create_action(VEXQ_ZOOM_OUT_ACTION, this)),
      m_set_zoom_action(vexq_create_action(VEXQ_ZOOM_ACTION, this)) {
    connect(m_zoom_in_action, &QAction::triggered, this, [this] { zoom_in(); });
    connect(m_zoom_out_action, &QAction::triggered, this, [this] { zoom_out(); });
    connect(m_zoom_fit_action, &QAction::triggered, this, &VEXQ_ZOOM_SCROLL_AREA::zoom_fit);
    connect(m_set_zoom_action, &QAction::triggered, this, &VEXQ_ZOOM_SCROLL_AREA::open_set_zoom_dlg);
    connect(m_zoom_selection_action, &QAction::triggered, this, &VEXQ_ZOOM_SCROLL_AREA::zoom_selected);
}

VEXQ_ZOOM_SCROLL_AREA::~VEXQ_ZOOM_SCROLL_AREA() = default;

void VEXQ_ZOOM_SCROLL_AREA::set_view(VEXQ_VIEW* view, bool with_overview) {
    VEXQ_CHECK(view != NULL);
    delete m_birds_eye_view;  // that of an earlier view
    m_view = view;
    view->installEventFilter(this);
    m_magnifying_action->setVisible(with_overview);
    m_birds_eye_view_action->setVisible(with_overview);
    if (with_overview) {
        create_birds_eye_view();
    }
}

void VEXQ_ZOOM_SCROLL_AREA::create_birds_eye_view() {
    auto* overview = new VEXQ_BIRDS_EYE_VIEW(this, m_view);
    m_birds_eye_view = overview;
    QAction* action = m_birds_eye_view_action;
    action->setChecked(false);
    connect(action, &QAction::triggered, overview, [overview, action] { overview->set_visible_and_raise(action); });
    connect(overview, &VEXQ_DOCK_WIDGET::dock_widget_active_state_changed, action, &QAction::setChecked);
    connect(m_view, &VEXQ_VIEW::update_birds_eye_view_size, overview, [overview] { overview->update_geometry(); });
    connect(m_view, &QObject::destroyed, overview, [overview] { delete overview; });
}

void VEXQ_ZOOM_SCROLL_AREA::hide_birds_eye_view() const {
    if (m_birds_eye_view) {
        m_birds_eye_view->hide();
    }
}

void VEXQ_ZOOM_SCROLL_AREA::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_birds_eye_view) {
        m_birds_eye_view->update_geometry();
    }
    if (m_view) {
        m_view->update_transform();
    }
}

// ---- Actions ----

QList<QAction*> VEXQ_ZOOM_SCROLL_AREA::mode_actions() const {
    return {m_zoom_mode_action, m_magnifying_action, m_pan_mode_action};
}

QList<QAction*> VEXQ_ZOOM_SCROLL_AREA::zoom_actions() const {
    return {m_zoom_in_action, m_zoom_out_action, m_set_zoom_action, m_zoom_fit_action, m_zoom_selection_action};
}

QList<QAction*> VEXQ_ZOOM_SCROLL_AREA::all_actions() const {
    return mode_actions() << zoom_actions() << m_birds_eye_view_action;
}

void VEXQ_ZOOM_SCROLL_AREA::set_enabled(bool enabled) {
    setEnabled(enabled);
    for (QAction* action : all_actions()) {
        action->setEnabled(enabled);
    }
}

void VEXQ_ZOOM_SCROLL_AREA::show_actions(bool visible) {
    for (QAction* action : all_actions()) {
        action->setVisible(visible);
    }
}

void VEXQ_ZOOM_SCROLL_AREA::add_mode_actions(VEXQ_TOOL_BAR* bar) {
    VEXQ_CHECK(bar != NULL);
    bar->addActions(mode_actions());
}

void VEXQ_ZOOM_SCROLL_AREA::remove_mode_actions(VEXQ_TOOL_BAR* bar) {
    VEXQ_CHECK(bar != NULL);
    for (QAction* action : mode_actions()) {
        bar->removeAction(action);
    }
}

void VEXQ_ZOOM_SCROLL_AREA::insert_modes(QActionGroup* group) {
    for (QAction* action : mode_actions()) {
        group->addAction(action);
    }
    connect(group, &QActionGroup::triggered, this, &VEXQ_ZOOM_SCROLL_AREA::on_switch_mode, Qt::UniqueConnection);
}

void VEXQ_ZOOM_SCROLL_AREA::remove_modes(QActionGroup* group) {
    for (QAction* action : mode_actions()) {
        group->removeAction(action);
    }
}

void VEXQ_ZOOM_SCROLL_AREA::insert_actions(QWidget* widget, QAction* before) {
    widget->insertActions(before, zoom_actions());
}

void VEXQ_ZOOM_SCROLL_AREA::remove_actions(QWidget* widget) {
    for (QAction* action : zoom_actions()) {
        widget->removeAction(action);
    }
}

// ---- Zooming around a point ----

QPoint VEXQ_ZOOM_SCROLL_AREA::map_coord_from_scroll_area_to_view(QPoint point) const {
    return point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_in(QPoint* point, float delta) {
    VEXQ_CHECK(m_view != NULL);
    VEXQ_CHECK(delta != 0);
    QScrollBar& horizontal = *horizontalScrollBar();
    QScrollBar& vertical = *verticalScrollBar();

    const bool at_pointer = point == nullptr && m_view->underMouse();
    if (point != nullptr) {
        m_anchor = *point;
    } else if (at_pointer) {
        m_anchor = m_view->mapFromGlobal(QCursor::pos());
        m_logical_anchor = m_view->get_logical(m_anchor);
    } else {
        m_anchor = map_coord_from_scroll_area_to_view({horizontal.pageStep() / 2, vertical.pageStep() / 2});
    }
    const QPointF anchor = m_anchor;
    const QPointF place_on_screen = anchor - QPointF(horizontal.value(), vertical.value());
    const double horizontal_range = horizontal.maximum() + vertical.pageStep();
    const double vertical_range = vertical.maximum() + horizontal.pageStep();

    const float factor = delta > 1 ? m_view->zoom_in(delta) : 1 / m_view->zoom_out(1 / delta);

    // Roomy estimates, so that the position is not clamped before the next layout sets the true ranges.
    horizontal.setMaximum(vexq_truncate(horizontal_range * factor));
    vertical.setMaximum(vexq_truncate(vertical_range * factor));
    scroll_to(std::round(anchor.x() * factor) - place_on_screen.x(),
              std::round(anchor.y() * factor) - place_on_screen.y());

    announce_zoom();
    send_fake_mouse_event();
    if (at_pointer) {
        queue_adjust_cursor();
    }
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_out(QPoint* point, float delta) {
    VEXQ_CHECK(m_view != NULL);
    zoom_in(point, 1 / delta);
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_fit() {
    VEXQ_CHECK(m_view != NULL);
    m_view->zoom_fit(maximumViewportSize());
    announce_zoom();
}

void VEXQ_ZOOM_SCROLL_AREA::set_zoom(float) {}

void VEXQ_ZOOM_SCROLL_AREA::open_set_zoom_dlg() {
    VEXQ_CHECK(m_view != NULL);
    const VEXQ_SCOPED_CHILD dialog(
        new VEXQ_SET_ZOOM_DLG(to_percent(m_view->get_min()), to_percent(m_view->get_max()), this));
    dialog->select_zoom(to_percent(m_view->get_zoom()));
    if (dialog->exec() != QDialog::Accepted || !m_view) {
        return;
    }

    if (dialog->get_current_text() == VEXQ_SET_ZOOM_DLG::FIT_TEXT) {
        zoom_fit();
        return;
    }
    const float wanted = dialog->get_selected_zoom() / 100;
    const float current = m_view->get_zoom();
    if (wanted > current) {
        zoom_in(nullptr, wanted / current);
    } else {
        zoom_out(nullptr, current / wanted);
    }
}

// ---- Zooming to a rectangle ----

void VEXQ_ZOOM_SCROLL_AREA::zoom_rect(const QRect& rect) {
    check_zoom_target(rect);
    const QRect logical = m_view->get_logical(rect);
    fill_with(logical, maximumViewportSize());
    center_on(logical, {horizontalScrollBar()->pageStep(), verticalScrollBar()->pageStep()});
    announce_zoom();
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_out_rect(const QRect& rect) {
    check_zoom_target(rect);
    const QSize room = maximumViewportSize();
    const QRect logical = m_view->get_logical(rect);
    const double share = std::max((vexq_height(rect) + 1) / room.height(), (vexq_width(rect) + 1) / room.width());
    m_view->set_zoom(static_cast<float>(m_view->get_zoom() * share));
    widen_scroll_ranges();
    const QRect physical = m_view->get_physical(logical);
    scroll_to(physical.left(), physical.top());
    announce_zoom();
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_on_logical_rect(const QRect& rect) {
    check_zoom_target(rect);
    // A bar that was never shown has not been given its thickness yet.
    const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    const QSize max_size = maximumViewportSize() - bars;
    VEXQ_CHECK(max_size.width() > 0 && max_size.height() > 0);
    fill_with(rect, max_size);
    center_on(rect, max_size);
    announce_zoom();
}

void VEXQ_ZOOM_SCROLL_AREA::scroll_to_logical_rect(const QRect& rect) {
    check_zoom_target(rect);
    const QSize max_size = maximumViewportSize();
    VEXQ_CHECK(max_size.width() > 0 && max_size.height() > 0);
    center_on(rect, max_size);
    m_view->update();
}

void VEXQ_ZOOM_SCROLL_AREA::zoom_selected() {
    VEXQ_CHECK(m_view != NULL);
    const QRect selection = m_view->get_selected_rect();
    if (selection.isEmpty()) {
        return;
    }

    const float old_level = m_view->get_zoom();
    const QPoint old_position = map_coord_from_scroll_area_to_view({});
    float factor = FIRST_SEARCH_LEVEL;
    for (int step = 0; step < SEARCH_STEPS && m_view->get_physical(selection).isEmpty(); ++step) {
        factor /= m_view->get_zoom();
        zoom_in(nullptr, factor);
    }

    if (const QRect physical = m_view->get_physical(selection); !physical.isEmpty()) {
        zoom_rect(physical);
        return;
    }
    m_view->set_zoom(old_level);
    widen_scroll_ranges();
    scroll_to(old_position.x(), old_position.y());
    announce_zoom();
}

void VEXQ_ZOOM_SCROLL_AREA::check_zoom_target(const QRect& rect) const {
    VEXQ_CHECK(m_view != NULL);
    VEXQ_CHECK(rect.isNull() == false);
    VEXQ_CHECK(rect.isEmpty() == false);
}

void VEXQ_ZOOM_SCROLL_AREA::fill_with(const QRect& logical, const QSize& room) {
    const double zoom =
        std::min((room.width() + 1.0) / vexq_width(logical), (room.height() + 1.0) / vexq_height(logical));
    m_view->set_zoom(static_cast<float>(zoom) / m_view->get_zoom_scaling());
    widen_scroll_ranges();
}

void VEXQ_ZOOM_SCROLL_AREA::center_on(const QRect& logical, const QSize& room) {
    const QRect physical = m_view->get_physical(logical);
    scroll_to(physical.left() - std::trunc((room.width() - vexq_width(physical)) / 2),
              physical.top() - std::trunc((room.height() - vexq_height(physical)) / 2));
}

// Makes room for any position until the next layout sets the true ranges.
void VEXQ_ZOOM_SCROLL_AREA::widen_scroll_ranges() {
    verticalScrollBar()->setMaximum(m_view->height());
    horizontalScrollBar()->setMaximum(m_view->width());
}

void VEXQ_ZOOM_SCROLL_AREA::scroll_to(double x, double y) {
    horizontalScrollBar()->setValue(vexq_truncate(x));
    verticalScrollBar()->setValue(vexq_truncate(y));
}

void VEXQ_ZOOM_SCROLL_AREA::announce_zoom() {
    Q_EMIT zoom_level_changed(m_view->get_zoom());
    if (m_view) {
        m_view->update();
    }
}
