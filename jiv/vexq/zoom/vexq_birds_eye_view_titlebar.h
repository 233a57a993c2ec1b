#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class QGraphicsScene;
class QPushButton;
class QToolButton;
class VEXQ_VIEW;

// The buttons of the overview's title bar, which owns them.
struct Ui_Birds_Eye_View_TitleBar_Widget {
    QPushButton* m_icon_button = nullptr;
    QToolButton* m_goto_bottom_right_button = nullptr;
    QToolButton* m_goto_bottom_left_button = nullptr;
    QToolButton* m_goto_top_right_button = nullptr;
    QToolButton* m_goto_top_left_button = nullptr;
    QToolButton* m_goto_top_button = nullptr;
    QToolButton* m_goto_bottom_button = nullptr;
    QToolButton* m_goto_right_button = nullptr;
    QToolButton* m_goto_left_button = nullptr;
    QToolButton* m_close_button = nullptr;
};

// The title bar of a VEXQ_BIRDS_EYE_VIEW, which must be its parent: buttons that send the window to another corner or
// hide it, and a grip to drag it by. It is as wide as the overview of its source.
class VEXQ_EXPORT VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET : public QWidget {
    Q_OBJECT

public:
    VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(QGraphicsScene* scene, QWidget* parent);
    VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET(VEXQ_VIEW* view, QWidget* parent);
    ~VEXQ_BIRDS_EYE_VIEW_TITLEBAR_WIDGET() override;

    Ui_Birds_Eye_View_TitleBar_Widget* get_ui() const { return m_ui.get(); }

    QSize sizeHint() const override { return get_size(); }

Q_SIGNALS:
    // Where a drag wants the window's top-left corner.
    void update_parent_geometry(const QPoint& global_point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QSize get_size() const;

private:
    void set_up();

    bool m_source_is_view;
    std::unique_ptr<Ui_Birds_Eye_View_TitleBar_Widget> m_ui;
    QPointer<VEXQ_VIEW> m_source_view;
    QPointer<QGraphicsScene> m_source_graphics_scene;
    QPoint m_press_offset;
};
