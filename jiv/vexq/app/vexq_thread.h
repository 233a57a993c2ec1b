// Qt threads that are set up like every other thread of the framework: exception guard, memory tracking, messages.
//
//     worker->moveToThread(&thread);
//     QObject::connect(&thread, &VEXQ_THREAD::started_in_chain, worker, &VEXQ_THREAD_WORKER::startWork);
//     thread.start();
//
// Qt emits QThread::started on the new thread before that set-up, and calls a worker of that thread at once: work
// connected to it runs without the guard. Connect to started_in_chain, or queue the call to startWork.
#pragma once

#include <QThread>
#include <atomic>

#include "jiv/vexq/vexq_export.h"

// Runs its event loop inside the thread library's wrapper chain.
class VEXQ_EXPORT VEXQ_THREAD : public QThread {
    Q_OBJECT

public:
    explicit VEXQ_THREAD(QObject* parent = nullptr);

    // Ends the thread's event loop and waits up to 5 s for the thread to end, so that a thread whose worker was asked
    // to end can be left to its scope. One still running after that ends the process with Qt's fatal message.
    ~VEXQ_THREAD() override;

Q_SIGNALS:
    // Emitted on the new thread once it is inside the wrapper chain, just before its event loop starts.
    void started_in_chain();

private:
    void run() override;
    void run_wrapper();
    static void* thread_wrapper(void* thread);
};

// Work that is moved to a thread. Destroying it on any thread but the main one ends that thread's event loop.
class VEXQ_EXPORT VEXQ_THREAD_WORKER : public QObject {
    Q_OBJECT

public:
    VEXQ_THREAD_WORKER();
    ~VEXQ_THREAD_WORKER() override;

public Q_SLOTS:
    virtual void startWork() = 0;

    // Asks the work to end. Any thread may call it directly.
    virtual void endWork();

protected:
    // startWork asks this regularly, and returns once it is true.
    bool is_end_requested() const { return m_end_requested != 0; }

private:
    std::atomic<int> m_end_requested = 0;
};
