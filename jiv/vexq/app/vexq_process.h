// Two ways for GUI code to start another program.
#pragma once

#include <QProcess>
#include <QTimer>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class VEXQ_IPC_PROCESS_IMPL;

// A QProcess that keeps a program and its arguments for a later start.
class VEXQ_EXPORT VEXQ_PROCESS : public QProcess {
    Q_OBJECT

public:
    explicit VEXQ_PROCESS(QObject* parent = nullptr);
    ~VEXQ_PROCESS() override;

    void set_program(const QString& program) { m_program = program; }
    void set_arguments(const QStringList& arguments) { m_arguments = arguments; }
    void start();

    // Neither uses nor changes the kept values.
    void start(const QString& program, const QStringList& arguments, OpenMode mode = ReadWrite);

private:
    QString m_program;
    QStringList m_arguments;
};

// Runs one command, once, through IPC_COMMAND on a thread of its own, and drops its output. Destruction kills the
// child. GUI thread only.
class VEXQ_EXPORT VEXQ_IPC_PROCESS : public QObject {
    Q_OBJECT

public:
    explicit VEXQ_IPC_PROCESS(QObject* parent = nullptr);
    ~VEXQ_IPC_PROCESS() override;

    // Also true before start. Its turning false is the only sign of a command that could not be started.
    bool is_starting_or_running();

Q_SIGNALS:
    // Within half a second of the child's end.
    void finished(int exit_code);

public Q_SLOTS:
    // No shell is involved, and every argument arrives as it is.
    void start(const QString& program, const QStringList& arguments);

    // Kills the child, which then counts as having exited with 0.
    void terminate();

protected Q_SLOTS:
    void thread_poll_timer();

private:
    std::unique_ptr<VEXQ_IPC_PROCESS_IMPL> m_impl;
    QTimer m_poll_timer;
};
