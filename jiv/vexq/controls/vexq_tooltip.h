#pragma once

#include <QBasicTimer>
#include <QLabel>

#include "jiv/vexq/vexq_export.h"

// A tool tip that its owner drives, with its own delay and duration. It appears beside the pointer, and goes when the
// focus or the active window changes, the pointer leaves a widget or the wheel turns, anywhere in the application.
class VEXQ_EXPORT VEXQ_TOOLTIP : public QLabel {
public:
    // As a delay: never show. As a duration: never hide by itself.
    static constexpr int NEVER = -1;

    explicit VEXQ_TOOLTIP(QWidget* parent = nullptr);
    ~VEXQ_TOOLTIP() override;

    // Shows the text after the delay. Asking again for the present text changes nothing.
    void show_tooltip(QString text);
    void show_immediately();

    // Also empties the text.
    void hide_immediately();

    // Two names for one thing: the tip hides a full duration from now.
    void hide_tooltip();
    void restart_display_timer();

    // Moves to a global position, or to the other side of it where the screen ends.
    void place_tooltip(const QPoint& position);

    // They apply from the next tip on.
    void set_delay_until_show(int milliseconds);
    void set_display_duration(int milliseconds);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QBasicTimer m_display_timer;
    QBasicTimer m_delay_timer;
    int m_display_duration = 5000;
    int m_delay_until_show = 1000;
};
