#pragma once

#include <QPointer>
#include <QTimer>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class VEXQ_BUSY_WND;
class VEXQ_WAIT_CURSOR;

// Busy feedback for work of unknown length: while the object lives, the wait cursor appears after one delay and a busy
// panel after another, so quick work shows nothing. The work must let the GUI thread process events.
class VEXQ_EXPORT VEXQ_BUSY_INDICATOR : public QObject {
    Q_OBJECT

public:
    static constexpr int DEFAULT_BUSY_WND_DELAY_MS = 2000;
    static constexpr int DEFAULT_WAIT_CURSOR_DELAY_MS = 500;

    // The panel appears in `parent`, or else in the application's main window.
    explicit VEXQ_BUSY_INDICATOR(const QString& text, QWidget* parent = nullptr,
                                 int busy_wnd_delay = DEFAULT_BUSY_WND_DELAY_MS,
                                 int wait_cursor_delay = DEFAULT_WAIT_CURSOR_DELAY_MS);
    explicit VEXQ_BUSY_INDICATOR(QWidget* parent = nullptr, int busy_wnd_delay = DEFAULT_BUSY_WND_DELAY_MS,
                                 int wait_cursor_delay = DEFAULT_WAIT_CURSOR_DELAY_MS);
    ~VEXQ_BUSY_INDICATOR() override;

    void set_busy_text(const QString& text);
    void show_stop_button();
    void hide_stop_button();

Q_SIGNALS:
    void stop_button_clicked();

private Q_SLOTS:
    void show_wait_cursor();
    void show_busy_wnd();

private:
    QTimer m_busy_wnd_timer;
    QTimer m_wait_cursor_timer;
    QPointer<VEXQ_BUSY_WND> m_busy_wnd;  // owned, but its parent may delete it first
    std::unique_ptr<VEXQ_WAIT_CURSOR> m_wait_cursor;
};
