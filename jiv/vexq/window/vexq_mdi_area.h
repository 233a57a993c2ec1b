#pragma once

#include <QMap>
#include <QMdiArea>

#include "jiv/vexq/vexq_export.h"

class QBoxLayout;
class QTabBar;
class VEXQ_CLICKABLE_LABEL;

// The document area of a main window. Behind the documents it shows the product's watermark and version, a strip of
// three pictures along the top, and buttons at the bottom right that open the product's web pages.
class VEXQ_EXPORT VEXQ_MDI_AREA : public QMdiArea {
    Q_OBJECT

public:
    explicit VEXQ_MDI_AREA(QWidget* parent = nullptr);
    ~VEXQ_MDI_AREA() override;

    // Shows the documents as tabs or as windows, as the user's setting "Show_MDI_tabs" has it.
    void set_tabs();

    // Gives the tab (negative: the current one) a tool tip, provided that it bears the title and the tip is not blank.
    void update_tab_tooltip(const QString& title, const QString& tip, int index = -1);

    // Gives every tab its own text as tool tip.
    void update_tab_tooltips();

public Q_SLOTS:
    // Shows a state of the notification channel, 1 to 5; any other is idle.
    void redraw_notivo_bitmap(int state);

    // Unless `keep` is set, loads the file into picture 1, 2 or 3 of the top strip.
    void show_notivo_web_bitmap(bool keep, const QString& file, int number);

protected Q_SLOTS:
    void on_documentation_pressed();
    void on_notification_center_pressed();
    void on_notivo_pressed();
    void on_web_bitmap_pressed(int number);
    void close_tab(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBoxLayout* create_top_strip();
    QBoxLayout* create_bottom_row();
    QTabBar* tab_bar() const;

    VEXQ_CLICKABLE_LABEL* m_notivo_label = nullptr;
    QMap<int, VEXQ_CLICKABLE_LABEL*> m_web_labels;
};
