#include "jiv/vexq/app/vexq_thread.h"

#include "trelk/nuk/thr/thr_thread.h"

namespace {

constexpr unsigned long END_TIME_LIMIT_MS = 5000;

}  // namespace

VEXQ_THREAD::VEXQ_THREAD(QObject* parent) : QThread(parent) {}

// Qt ends the process when a thread object goes while its thread runs. A thread whose work has been asked to end is
// given the time to end instead, as a joining thread would be; one that keeps running past that is still Qt's fault
// to report.
VEXQ_THREAD::~VEXQ_THREAD() {
    if (isRunning() && currentThread() != this) {
        quit();
        wait(END_TIME_LIMIT_MS);
    }
}

void VEXQ_THREAD::run() {
    thr_thread_wrapper(thread_wrapper, this);
}

void VEXQ_THREAD::run_wrapper() {
    QThread::run();
}

void* VEXQ_THREAD::thread_wrapper(void* thread) {
    if (thread != nullptr) {
        auto* self = static_cast<VEXQ_THREAD*>(thread);
        Q_EMIT self->started_in_chain();
        self->run_wrapper();
    }
    return nullptr;
}

VEXQ_THREAD_WORKER::VEXQ_THREAD_WORKER() = default;

VEXQ_THREAD_WORKER::~VEXQ_THREAD_WORKER() {
    if (thr_thread_self() != THR_THREAD_MAIN_ID) {
        QThread::currentThread()->quit();
    }
}

void VEXQ_THREAD_WORKER::endWork() {
    m_end_requested = 1;
}
