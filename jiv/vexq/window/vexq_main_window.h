#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class QMdiArea;
class VEXQ_DOCK_MGR;
class VEXQ_DOCK_WIDGET_BUTTON_BAR;

// The base of a program's main window. It has a bar on each edge for the buttons of auto-hidden docks, and answers F1
// with the most specific topic: the entry of an open menu, a tree view's own help, or the nearest accessible name.
class VEXQ_EXPORT VEXQ_MAIN_WINDOW : public QMainWindow {
    Q_OBJECT

public:
    explicit VEXQ_MAIN_WINDOW(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_MAIN_WINDOW() override;

    QHash<Qt::ToolBarArea, VEXQ_DOCK_WIDGET_BUTTON_BAR*> get_dock_bar_of_area() const { return m_button_bars; }

    // Created on first use; the window owns it.
    VEXQ_DOCK_MGR* get_dock_mgr();

    // Null unless a derived window has set one.
    QMdiArea* get_mdi_area() const { return m_mdi_area; }

    // The first entry with that text, ignoring "&", at any depth of the menu bar; null when there is none.
    QAction* get_main_menu_action(const QString& text) const;

    // Hides the auto-hidden docks that are out, except one under the event. A derived window calls it for the presses
    // that should put them away.
    void hide_unpinned_widgets(QMouseEvent* event);
    void hide_unpinned_widgets(QMouseEvent* event, Qt::ToolBarArea area);

    bool is_vexq_main_window() const { return true; }

public Q_SLOTS:
    // Where a derived window enables and disables its actions.
    virtual void update_actions();
    void show_widget_inspector();

protected Q_SLOTS:
    void f1_help();

protected:
    void set_mdi_area(QMdiArea* area) { m_mdi_area = area; }
    void add_button_bar(Qt::ToolBarArea area);
    QAction* find_main_menu_action(const QString& text, const QList<QAction*>& actions) const;

private:
    QMdiArea* m_mdi_area = nullptr;
    std::unique_ptr<VEXQ_DOCK_MGR> m_dock_mgr;
    QHash<Qt::ToolBarArea, VEXQ_DOCK_WIDGET_BUTTON_BAR*> m_button_bars;
};
