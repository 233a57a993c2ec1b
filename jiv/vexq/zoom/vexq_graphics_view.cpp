#include "jiv/vexq/zoom/vexq_graphics_view.h"

#include <QAction>
#include <QPaintEvent>
#include <algorithm>
#include <new>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/resources/vexq_gdi.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view_content.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/time/gen_time.h"

namespace {

constexpr int64_t LONGEST_IN_MICROSECONDS = 10'000;
constexpr int64_t MICROSECONDS_PER_SECOND = 1'000'000;
constexpr QRectF OVERLAY_ANCHOR(10, 10, 10, 10);
constexpr QMarginsF OVERLAY_PADDING(2, 1, 2, 1);
constexpr double OVERLAY_OPACITY = 0.7;
constexpr int OVERLAY_GROWTH = 20;  // the next text may be this much wider

struct DURATION {
    int64_t count;
    const char* unit;
};

DURATION readable(int64_t microseconds) {
    if (microseconds > LONGEST_IN_MICROSECONDS) {
        return {microseconds / 1000, "msec"};
    }
    return {microseconds, "usec"};
}

QString paint_summary(const QRect& rect, int64_t microseconds) {
    const auto [count, unit] = readable(microseconds);
    return "Painting performance:" +
           QString("\nQPaintEvent::rect(): (%1, %2), (%3, %4)")
               .arg(rect.left())
               .arg(rect.top())
               .arg(rect.right())
               .arg(rect.bottom()) +
           QString("\nQGraphicsView::paintEvent: %1 %2, %3 fps")
               .arg(count)
               .arg(unit)
               .arg(MICROSECONDS_PER_SECOND / microseconds);
}

}  // namespace

void VEXQ_PERF_DEBUG::clear() {
    m_microseconds.clear();
    m_calls.clear();
}

std::string VEXQ_PERF_DEBUG::to_string() {
    std::string text;
    for (const auto& [stage, microseconds] : m_microseconds) {
        const auto [count, unit] = readable(microseconds);
        text += "\n" + stage + ": " + std::to_string(count) + " " + unit + " (" + std::to_string(m_calls[stage]) +
                " calls)";
    }
    return text;
}

VEXQ_VIEWPORT::VEXQ_VIEWPORT() : m_perf_debug(new (std::nothrow) VEXQ_PERF_DEBUG) {
    VEXQ_CHECK(m_perf_debug);
}

VEXQ_VIEWPORT::~VEXQ_VIEWPORT() = default;

VEXQ_GRAPHICS_SCENE::VEXQ_GRAPHICS_SCENE() = default;

VEXQ_GRAPHICS_SCENE::~VEXQ_GRAPHICS_SCENE() = default;

VEXQ_GRAPHICS_VIEW::VEXQ_GRAPHICS_VIEW(QWidget* parent)
    : QGraphicsView(parent), m_paint_start(gen_get_usec_wallclock()) {
    auto* viewport = new (std::nothrow) VEXQ_VIEWPORT;
    VEXQ_CHECK(viewport);
    setViewport(viewport);
}

VEXQ_GRAPHICS_VIEW::~VEXQ_GRAPHICS_VIEW() = default;

// ---- The overview ----

void VEXQ_GRAPHICS_VIEW::create_birds_eye_view() {
    VEXQ_CHECK_TEXT(scene() != nullptr, "scene()!=nullptr");
    m_birds_eye_view = new VEXQ_BIRDS_EYE_VIEW(scene(), this);
    create_birds_eye_view_action();
}

void VEXQ_GRAPHICS_VIEW::create_birds_eye_view_action() {
    VEXQ_CHECK(m_birds_eye_view != nullptr);
    auto* action = new QAction(vexq_get_icon(VEXQ_BIRDS_EYE_VIEW_ICON), "Bird's Eye View", this);
    action->setToolTip("Open birds eye view");
    action->setCheckable(true);
    m_birds_eye_view_action = action;

    VEXQ_BIRDS_EYE_VIEW* overview = m_birds_eye_view;
    vexq_safe_connect(action, SIGNAL(triggered(bool)), overview, SLOT(setVisible(bool)));
    connect(action, &QAction::triggered, overview, [overview, action] { overview->set_visible_and_raise(action); });
    vexq_safe_connect(overview, SIGNAL(dock_widget_active_state_changed(bool)), action, SLOT(setChecked(bool)));
}

VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET& VEXQ_GRAPHICS_VIEW::overview_content() const {
    VEXQ_CHECK(m_birds_eye_view != nullptr);
    return *m_birds_eye_view->get_birds_eye_graphics_view_widget();
}

void VEXQ_GRAPHICS_VIEW::hide_birds_eye_view() {
    VEXQ_CHECK(m_birds_eye_view != nullptr);
    m_birds_eye_view->hide();
}

void VEXQ_GRAPHICS_VIEW::update_birds_eye_view() {
    overview_content().viewport()->update();
}

void VEXQ_GRAPHICS_VIEW::set_bev_source_graphics_view(VEXQ_GRAPHICS_VIEW* gv) {
    VEXQ_CHECK(gv != nullptr);
    overview_content().set_source_graphics_view(gv);
}

void VEXQ_GRAPHICS_VIEW::preset_bev_transform(const QTransform& transform, bool combine) {
    overview_content().setTransform(transform, combine);
    overview_content().update_default_transform();
}

void VEXQ_GRAPHICS_VIEW::combine_with_default_bev_transform(const QTransform& transform) {
    overview_content().setTransform(overview_content().get_default_transform() * transform);
}

void VEXQ_GRAPHICS_VIEW::focus_on_scene_rect(const QRectF& rect) {
    fitInView(rect, Qt::KeepAspectRatio);
}

// ---- Painting ----

// Null when the owner has installed a viewport of another class.
VEXQ_PERF_DEBUG* VEXQ_GRAPHICS_VIEW::perf_debug() const {
    const auto* own_viewport = qobject_cast<VEXQ_VIEWPORT*>(viewport());
    return own_viewport != nullptr ? own_viewport->perf_debug() : nullptr;
}

void VEXQ_GRAPHICS_VIEW::paintEvent(QPaintEvent* event) {
    if (scene() != nullptr && m_birds_eye_view != nullptr) {
        overview_content().set_focus_rect(mapToScene(viewport()->contentsRect()).boundingRect());
    }
    if (VEXQ_PERF_DEBUG* timings = perf_debug()) {
        timings->clear();
    }
    m_paint_start = gen_get_usec_wallclock();
    QGraphicsView::paintEvent(event);

    static const bool show_timings = cfg_is_on("vexq_graphics_view_perf_debug");
    if (show_timings) {
        paint_perf_debug(event);
    }
}

void VEXQ_GRAPHICS_VIEW::paint_perf_debug(QPaintEvent* event) {
    const auto elapsed = static_cast<int64_t>(gen_get_usec_wallclock() - m_paint_start);
    QString text = paint_summary(event->rect(), std::max<int64_t>(elapsed, 1));
    if (VEXQ_PERF_DEBUG* timings = perf_debug()) {
        text += QString::fromStdString(timings->to_string());
    }

    QPainter painter(viewport());
    painter.setFont(VEXQ_FONT(VEXQ_GUI_FONT));
    painter.setPen(QPen(Qt::black, 0));
    const QRectF text_rect = painter.boundingRect(OVERLAY_ANCHOR, Qt::AlignLeft, text);
    m_overlay_rect = text_rect + OVERLAY_PADDING;
    painter.setOpacity(OVERLAY_OPACITY);
    painter.fillRect(m_overlay_rect.toRect(), Qt::white);
    painter.setOpacity(1.0);
    painter.drawText(text_rect, text, QTextOption());
}

void VEXQ_GRAPHICS_VIEW::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    // The overlay does not scroll: wipe it where the pixels went, and draw it again where it belongs.
    const QRect overlay = m_overlay_rect.toRect();
    viewport()->update(overlay.translated(dx, dy));
    viewport()->update(overlay.adjusted(0, 0, OVERLAY_GROWTH, 0));
}
