#pragma once

#include <QFrame>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class QLabel;
class QProgressBar;
class QPushButton;
class VEXQ_WAIT_CURSOR;

// A panel with a text, an endless progress bar and an optional Stop button. It centres itself in its parent and can be
// dragged aside. While it is shown the application has the wait cursor.
class VEXQ_EXPORT VEXQ_BUSY_WND : public QFrame {
    Q_OBJECT

public:
    // With `show_at_once` the panel is on the screen when the constructor returns, and off it after the destructor.
    explicit VEXQ_BUSY_WND(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                           bool show_at_once = true);
    explicit VEXQ_BUSY_WND(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, bool show_at_once = true);
    ~VEXQ_BUSY_WND() override;

    // An empty text stands for "Please wait...".
    void show_up(const QString& text = {});
    void set_text(const QString& text);

    void show_stop_button();
    void hide_stop_button();

Q_SIGNALS:
    // At most once for each show_stop_button.
    void stop_button_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void center_widget();

private Q_SLOTS:
    void on_stop_button_clicked();

private:
    QProgressBar* m_progress_bar;
    QLabel* m_label;
    bool m_show_at_once;
    QPushButton* m_stop_button;
    QPoint m_last_mouse_position;
    std::unique_ptr<VEXQ_WAIT_CURSOR> m_wait_cursor;  // while shown
};
