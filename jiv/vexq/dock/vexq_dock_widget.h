#pragma once

#include <QDockWidget>
#include <QPointer>
#include <memory>
#include <string>

#include "jiv/vexq/dock/vexq_dock_enums.h"
#include "jiv/vexq/vexq_export.h"

class QMenu;
class QTimer;
class VEXQ_DOCK_WIDGET_BUTTON;
class VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET;
class VEXQ_MAIN_WINDOW;
class VEXQ_TREE_VIEW;
namespace tinyxml2 {
class XMLElement;
}

// A dockable window with the framework's title bar and context help. When it is constructed with a VEXQ_MAIN_WINDOW as
// its parent, the user can also unpin it: it then hides behind a button on the window's edge.
//
//     auto* dock = new VEXQ_DOCK_WIDGET("Files", window);
//     dock->initialize_with_search_widget(tree, true);
//     window->addDockWidget(Qt::LeftDockWidgetArea, dock);
//
// It stores nothing in the user's settings.
class VEXQ_EXPORT VEXQ_DOCK_WIDGET : public QDockWidget {
    Q_OBJECT

public:
    explicit VEXQ_DOCK_WIDGET(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit VEXQ_DOCK_WIDGET(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // These take the title and the features from a description's <setWindowTitle> and <setFeatures>.
    VEXQ_DOCK_WIDGET(QWidget* parent, Qt::WindowFlags flags, const std::string& xml);
    VEXQ_DOCK_WIDGET(const tinyxml2::XMLElement* element, QWidget* parent, Qt::WindowFlags flags = {});
    ~VEXQ_DOCK_WIDGET() override;

    // ---- State. The two plain setters only record a value. ----

    Qt::DockWidgetArea get_area() const { return m_area; }
    void set_area(Qt::DockWidgetArea area) { m_area = area; }
    VEXQ_DOCK_WIDGET_VISIBILITY_ENUM get_visibility() const { return m_visibility; }
    void set_visibility(VEXQ_DOCK_WIDGET_VISIBILITY_ENUM visibility) { m_visibility = visibility; }
    bool is_minimized() const { return m_visibility == VEXQ_DOCK_WIDGET_MINIMIZED; }
    bool is_detached() const { return m_visibility == VEXQ_DOCK_WIDGET_DETACHED; }
    bool is_closed() const { return m_visibility == VEXQ_DOCK_WIDGET_CLOSED; }
    bool is_pinned() const { return m_is_pinned; }

    // Unpinning hides the dock. The side button is left to add_button and remove_button.
    void set_is_pinned(bool pinned);

    // The side button, which the dock owns; null until it is first needed.
    VEXQ_DOCK_WIDGET_BUTTON* get_button() const { return m_button.get(); }

    // Takes the side button, if there is one, off its bar.
    void remove_button();

    // Null when the parent is no VEXQ_MAIN_WINDOW.
    VEXQ_MAIN_WINDOW* get_parent() const;

    static Qt::ToolBarArea to_toolbar_area(Qt::DockWidgetArea area);

    // Adapts the dock to the recorded area.
    void dock_location_changed();
    void emit_pre_window_exiting();

    // Asks the main window's layout for a size once, leaving the limits as they were. A negative length is left alone.
    void set_size(int width, int height);

    // ---- The title bar ----

    void add_titlebar_widget(QWidget* widget);
    // The menu stays the caller's.
    void set_menu(QMenu* menu);
    void click_titlebar_button(VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET_BUTTON_ENUM button);
    void set_close_button_visibility(bool visible);
    void set_detach_button_visibility(bool visible);
    void set_pushpin_button_visibility(bool visible);
    void set_float_button_visibility(bool visible);
    void set_menu_button_visibility(bool visible);
    void set_search_button_visibility(bool visible);

    // ---- The contents ----

    // Makes the view the dock's contents, below a filter line that the search button reveals. Does nothing at all
    // unless `with_search` is set.
    void initialize_with_search_widget(VEXQ_TREE_VIEW* view, bool with_search);

    virtual void scroll_to_bottom();

    // The title followed by the parent's accessible name. F1 and the first Help button of the contents open it.
    virtual std::string get_help_topic_string();

Q_SIGNALS:
    // The dock was shown or hidden.
    void dock_widget_active_state_changed(bool active);
    void float_button_clicked(bool checked);
    void search_button_clicked(bool checked);
    void filter_option_changed(QString filter_text);
    void pre_window_existing();

public Q_SLOTS:
    void set_visible_and_raise(bool visible);
    // Also checks the action.
    void set_visible_and_raise(QAction* action);
    // Floats a docked window and docks a floating one.
    void detach();
    void open_widget();
    // The argument only lets signals with a bool be connected. Shown again, the dock is open and pinned.
    void close_widget(bool value = true);
    // Puts the side button on the bar of the dock's edge.
    void add_button();

protected Q_SLOTS:
    void dock_location_changed(Qt::DockWidgetArea area);
    void floating_status_changed(bool floating);
    void help_button_clicked();
    // Hides an unpinned dock that the cursor has left, and otherwise looks again in half a second.
    void delay_tick();
    void restore_min_max_sizes();

protected:
    bool event(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void xml_customize(const tinyxml2::XMLElement* element);
    bool is_within_widget(int margin) const;

private:
    VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET& titlebar() const;
    void copy_title();
    void place_button(const VEXQ_MAIN_WINDOW& window, Qt::DockWidgetArea area);
    void record_pinned(bool pinned);
    void follow_drag();
    void request_length(int length, Qt::Orientation orientation);
    void adapt_title_bar();

    QTimer* m_delay_timer = nullptr;
    QPointer<VEXQ_DOCK_WIDGET_TITLEBAR_WIDGET> m_titlebar;  // a derived dock may replace and delete it
    Qt::DockWidgetArea m_area = Qt::BottomDockWidgetArea;
    QPointer<QObject> m_main_window;
    std::unique_ptr<VEXQ_DOCK_WIDGET_BUTTON> m_button;
    bool m_is_pinned = true;
    VEXQ_DOCK_WIDGET_VISIBILITY_ENUM m_visibility = VEXQ_DOCK_WIDGET_OPEN;
    bool m_pin_visible = true;   // what the title bar returns to after floating
    QSize m_saved_minimum_size;  // valid while set_size waits to restore them
    QSize m_saved_maximum_size;
};
