#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "jiv/vexq/dock/vexq_dock_enums.h"
#include "jiv/vexq/vexq_export.h"

class QMenu;
class VEXQ_DOCK_WIDGET;
struct VEXQ_TITLEBAR_FORM;

// The title bar of a VEXQ_DOCK_WIDGET: the title and up to six buttons, in a row or, while the dock has the feature
// DockWidgetVerticalTitleBar, in a column. Presses that miss the buttons are tested against a row of small cells at
// the far end, and otherwise left to the dock, which they drag.
class VEXQ_EXPORT VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET : public QWidget {
    Q_OBJECT

public:
    using BUTTON = VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET_BUTTON_ENUM;

    explicit VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET(VEXQ_DOCK_WIDGET* dock = nullptr);
    ~VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET() override;

    void set_text(const QString& text);

    // At first only the close, detach and pushpin buttons are visible.
    void set_close_button_visibility(bool visible);
    void set_detach_button_visibility(bool visible);
    void set_pushpin_button_visibility(bool visible);
    void set_float_button_visibility(bool visible);
    void set_menu_button_visibility(bool visible);
    void set_search_button_visibility(bool visible);
    void set_pushpin_button_checked(bool checked);

    // Shows the menu button. The menu stays the caller's.
    void set_menu(QMenu* menu);

    // Acts as a click on the close, detach or auto-hide button.
    void press_button(BUTTON button);

    // Takes a widget of the dock's owner into the bar, and moves all of them after a change of orientation.
    void add_widget(QWidget* widget);
    void update_added_widget_to_vert_or_horz();

    // ---- The cells ----

    // Makes the cell under the cursor, or under the point, the active one.
    void update_button_active_state();
    void update_button_active_state(QPoint point);

    // The top left corner of a cell in a horizontal bar.
    QPoint get_icon_position(BUTTON button, QRect bar) const;

    // The icon at the size of a cell, on a lighter ground when the cell is active.
    QPixmap get_title_bar_button(BUTTON button, const QIcon& icon) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void search_button_clicked(bool checked);
    void float_button_clicked(bool checked);

public Q_SLOTS:
    // Pins or unpins the dock, and sees to its side button.
    void toggle_pin(bool value);

protected Q_SLOTS:
    void menu_button_pressed();
    void search_button_clicked_slot(bool checked);
    void float_button_clicked_slot(bool checked);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The cell that holds the point. Shows its tool tip, or hides the current one.
    BUTTON icon_hit_test(QPoint point, QRect bar) const;

private:
    VEXQ_DOCK_WIDGET& dock() const;
    void connect_buttons();
    void show_current_frame();
    bool is_vertical() const;
    bool has_cell(BUTTON button) const;

    VEXQ_DOCK_WIDGET* m_dock;
    bool m_menu_visible = false;
    bool m_is_pinned = true;
    bool m_pin_visible = true;
    bool m_detach_visible = true;
    bool m_close_visible = true;
    BUTTON m_active_button = VEXQ_TITLEBAR_NO_BUTTON;
    std::unique_ptr<VEXQ_TITLEBAR_FORM> m_form;
    QPointer<QMenu> m_menu;
    QList<QPointer<QWidget>> m_added_widgets;
};
