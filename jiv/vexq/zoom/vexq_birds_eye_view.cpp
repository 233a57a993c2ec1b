#include "jiv/vexq/zoom/vexq_birds_eye_view.h"

#include <QScrollBar>
#include <QToolButton>
#include <new>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/zoom/internal/vexq_overview_size.h"
#include "jiv/vexq/zoom/internal/vexq_zoom_math.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view_content.h"
#include "jiv/vexq/zoom/vexq_birds_eye_view_titlebar.h"
#include "jiv/vexq/zoom/vexq_zoom_scroll_area.h"

namespace {

constexpr const char* TITLE = "Bird's Eye View";
constexpr const char* OUT_OF_MEMORY = "Not enough memory to complete operation";
constexpr const char* BAD_LOCATION = "Unsupported bird's eye view location enum";
constexpr int LONGER_SIDE = 300;

QSize overview_size(double width, double height) {
    if (!(width > 0 && height > 0)) {
        return {LONGER_SIDE, LONGER_SIDE};
    }
    const double ratio = std::max(width, height) / std::min(width, height);
    const int shorter_side = std::max(vexq_truncate(LONGER_SIDE / ratio), 1);
    return width >= height ? QSize(LONGER_SIDE, shorter_side) : QSize(shorter_side, LONGER_SIDE);
}

}  // namespace

QSize vexq_overview_size(const VEXQ_VIEW* view) {
    VEXQ_CHECK_TEXT(view != nullptr, "m_source_view != NULL");
    return overview_size(vexq_width(view->get_logical_rect()), vexq_height(view->get_logical_rect()));
}

QSize vexq_overview_size(const QGraphicsScene* scene) {
    VEXQ_CHECK_TEXT(scene != nullptr, "m_source_graphics_scene != NULL");
    return overview_size(std::round(scene->width()), std::round(scene->height()));
}

VEXQ_BIRDS_EYE_VIEW::VEXQ_BIRDS_EYE_VIEW(QGraphicsScene* scene, QWidget* parent)
    : VEXQ_DOCK_WIDGET(TITLE, parent),
      m_in_scroll_area(false),
      m_birds_eye_graphics_view(new (std::nothrow) VEXQ_BIRDS_EYE_GRAPHICS_VIEW_WIDGET(scene, this)),
      m_titlebar(new (std::nothrow) VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(scene, this)) {
    set_up(m_birds_eye_graphics_view);
    setAttribute(Qt::WA_NativeWindow);
    setFixedSize(get_size().expandedTo(minimumSize()));
}

VEXQ_BIRDS_EYE_VIEW::VEXQ_BIRDS_EYE_VIEW(VEXQ_ZOOM_SCROLL_AREA* scroll_area, VEXQ_VIEW* view)
    : VEXQ_DOCK_WIDGET(TITLE, scroll_area),
      m_in_scroll_area(true),
      m_birds_eye_view(new (std::nothrow) VEXQ_BIRDS_EYE_VIEW_WIDGET(scroll_area, view, this)),
      m_titlebar(new (std::nothrow) VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(view, this)) {
    set_up(m_birds_eye_view);
}

VEXQ_BIRDS_EYE_VIEW::~VEXQ_BIRDS_EYE_VIEW() = default;

void VEXQ_BIRDS_EYE_VIEW::set_up(QWidget* content) {
    VEXQ_CHECK_TEXT(content != nullptr && m_titlebar != nullptr, OUT_OF_MEMORY);
    setFeatures(DockWidgetClosable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setWidget(content);
    setAutoFillBackground(true);
    setTitleBarWidget(m_titlebar);
    setMinimumWidth(m_titlebar->minimumWidth());  // an ordinary dock's is too wide for an upright picture
    update_titlebar_button_status();
    connect(this, &QDockWidget::topLevelChanged, this, &VEXQ_BIRDS_EYE_VIEW::on_top_level_changed);
    hide();
}

// ---- Size and place ----

QSize VEXQ_BIRDS_EYE_VIEW::sizeHint() const {
    return get_size();
}

QSize VEXQ_BIRDS_EYE_VIEW::get_size() const {
    VEXQ_CHECK(m_titlebar != NULL);
    if (m_in_scroll_area) {
        VEXQ_CHECK(m_birds_eye_view != NULL);
    } else {
        VEXQ_CHECK(m_birds_eye_graphics_view != NULL);
    }
    const QSize titlebar_size = m_titlebar->sizeHint();
    const QSize bird_eye_view_size =
        m_in_scroll_area ? m_birds_eye_view->sizeHint() : m_birds_eye_graphics_view->sizeHint();
    VEXQ_CHECK(titlebar_size.width() == bird_eye_view_size.width());
    return bird_eye_view_size + QSize(0, titlebar_size.height());
}

QWidget* VEXQ_BIRDS_EYE_VIEW::host() const {
    if (m_in_scroll_area) {
        VEXQ_CHECK(m_birds_eye_view != NULL);
        return m_birds_eye_view->get_scroll_area();
    }
    VEXQ_CHECK(parentWidget() != NULL);
    return parentWidget();
}

QRect VEXQ_BIRDS_EYE_VIEW::get_scroll_area_visible_rect() const {
    QRect visible = host()->rect();
    if (const auto* area = qobject_cast<QAbstractScrollArea*>(host())) {
        if (const QScrollBar* bar = area->verticalScrollBar(); bar->isVisible()) {
            visible.adjust(0, 0, -bar->width(), 0);
        }
        if (const QScrollBar* bar = area->horizontalScrollBar(); bar->isVisible()) {
            visible.adjust(0, 0, 0, -bar->height());
        }
    }
    return visible;
}

void VEXQ_BIRDS_EYE_VIEW::update_geometry() {
    const QSize natural = sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize());
    update_geometry(get_scroll_area_visible_rect(), natural.width(), natural.height());
}

void VEXQ_BIRDS_EYE_VIEW::update_geometry(const QRect& area, int width, int height) {
    setGeometry(on_right() ? area.right() - width : area.left(), at_bottom() ? area.bottom() - height : area.top(),
                width, height);
}

void VEXQ_BIRDS_EYE_VIEW::on_top_level_changed(bool top_level) {
    if (!top_level) {
        move(0, 0);
    }
}

// ---- Moving ----

void VEXQ_BIRDS_EYE_VIEW::do_move_widget_to_left() {
    VEXQ_CHECK_TEXT(on_right(), BAD_LOCATION);
    move_across(Qt::Horizontal);
}

void VEXQ_BIRDS_EYE_VIEW::do_move_widget_to_right() {
    VEXQ_CHECK_TEXT(!on_right(), BAD_LOCATION);
    move_across(Qt::Horizontal);
}

void VEXQ_BIRDS_EYE_VIEW::do_move_widget_to_top() {
    VEXQ_CHECK_TEXT(at_bottom(), BAD_LOCATION);
    move_across(Qt::Vertical);
}

void VEXQ_BIRDS_EYE_VIEW::do_move_widget_to_bottom() {
    VEXQ_CHECK_TEXT(!at_bottom(), BAD_LOCATION);
    move_across(Qt::Vertical);
}

void VEXQ_BIRDS_EYE_VIEW::do_move_widget_to_diagonal() {
    move_across(Qt::Horizontal | Qt::Vertical);
}

// In a direction that is not named, the window stays where the user may have dragged it.
void VEXQ_BIRDS_EYE_VIEW::move_across(Qt::Orientations directions) {
    const QRect visible = get_scroll_area_visible_rect();
    QRect area = geometry();
    if (directions.testFlag(Qt::Horizontal)) {
        m_corner = static_cast<CORNER>(m_corner ^ TOP_RIGHT);
        area.setLeft(visible.left());
        area.setRight(visible.right());
    }
    if (directions.testFlag(Qt::Vertical)) {
        m_corner = static_cast<CORNER>(m_corner ^ BOTTOM_LEFT);
        area.setTop(visible.top());
        area.setBottom(visible.bottom());
    }
    update_geometry(area, width(), height());
    update_titlebar_button_status();
}

void VEXQ_BIRDS_EYE_VIEW::do_update_geometry(const QPoint& global_point) {
    const QRect visible = get_scroll_area_visible_rect();
    const QRect wanted(host()->mapFromGlobal(global_point), size());
    if (!visible.contains(wanted)) {
        return;
    }
    setGeometry(wanted);
    m_corner = corner_of(wanted.topLeft(), visible);
    update_titlebar_button_status();
}

VEXQ_BIRDS_EYE_VIEW::CORNER VEXQ_BIRDS_EYE_VIEW::corner_of(const QPoint& point, const QRect& area) {
    const QRect quadrant(area.topLeft(), QSize(area.width() / 2, area.height() / 2));
    if (quadrant.contains(point)) {
        return TOP_LEFT;
    }
    if (quadrant.translated(quadrant.width() + 1, 0).contains(point)) {
        return TOP_RIGHT;
    }
    if (quadrant.translated(0, quadrant.height() + 1).contains(point)) {
        return BOTTOM_LEFT;
    }
    return BOTTOM_RIGHT;
}

// Offers the moves to the three other corners.
void VEXQ_BIRDS_EYE_VIEW::update_titlebar_button_status() {
    VEXQ_CHECK(m_titlebar != NULL);
    const Ui_Birds_Eye_View_TitleBar_Widget& form = *m_titlebar->get_ui();
    form.m_goto_top_left_button->setVisible(m_corner == BOTTOM_RIGHT);
    form.m_goto_top_right_button->setVisible(m_corner == BOTTOM_LEFT);
    form.m_goto_bottom_left_button->setVisible(m_corner == TOP_RIGHT);
    form.m_goto_bottom_right_button->setVisible(m_corner == TOP_LEFT);
    form.m_goto_top_button->setVisible(at_bottom());
    form.m_goto_bottom_button->setVisible(!at_bottom());
    form.m_goto_left_button->setVisible(on_right());
    form.m_goto_right_button->setVisible(!on_right());
}
