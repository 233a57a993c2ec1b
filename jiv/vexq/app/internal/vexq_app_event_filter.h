#pragma once

#include <QFile>
#include <QObject>

// The application's own event filter. It keeps the mouse wheel from changing combo boxes and, when the environment
// variable BRENVOX_EVENT_LOGGING is set, records the user's input as a JSON array in the current directory.
// Each run creates a file of its own, "<program>_event_log_<time>.json" or, when another run has taken that name,
// "<program>_event_log_<time>_<n>.json". A log that cannot be written is silently lost.
class VEXQ_APP_EVENT_FILTER : public QObject {
    Q_OBJECT

public:
    explicit VEXQ_APP_EVENT_FILTER(QObject* parent);
    ~VEXQ_APP_EVENT_FILTER() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Creates a file that no other run uses, and opens the array in it. False when none could be created.
    bool create_log_file();
    void log_event(const QObject& receiver, const QEvent& event);
    bool append(const QByteArray& text);

    const bool m_is_enabled;
    QFile m_log_file;         // open while the run lasts, so that records go to no file that has taken its name since
    bool m_has_file = false;  // of this run's own: records never go to a name that another run has taken
    bool m_is_first_record = true;
    qint64 m_start_time = 0;
};
