#include "trelk/nuk/thr/thr_event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "trelk/nuk/thr/internal/thr_report.h"

struct THR_EVENT_STRUCT {
    std::mutex mutex;
    std::condition_variable woken;
    bool posted = false;
    uint64_t generation = 0;  // lets a waiter see a post that was reset before the waiter ran again
};

namespace {

void wake_waiters(THR_EVENT event, bool stay_posted) {
    // Notifies under the lock, because a woken thread may destroy the event at once.
    const std::lock_guard lock(event->mutex);
    event->posted = stay_posted;
    ++event->generation;
    event->woken.notify_all();
}

}  // namespace

THR_EVENT thr_event_create() {
    auto* event = new (std::nothrow) THR_EVENT_STRUCT;
    THR_CHECK(event);
    return event;
}

void thr_event_destroy(THR_EVENT event) {
    THR_CHECK(event != 0);
    delete event;
}

void thr_event_post(THR_EVENT event) {
    THR_CHECK(event != 0);
    wake_waiters(event, true);
}

void thr_event_pulse(THR_EVENT event) {
    THR_CHECK(event != 0);
    wake_waiters(event, false);
}

void thr_event_reset(THR_EVENT event) {
    THR_CHECK(event != 0);
    const std::lock_guard lock(event->mutex);
    event->posted = false;
}

int thr_event_is_posted(THR_EVENT event) {
    THR_CHECK(event != 0);
    const std::lock_guard lock(event->mutex);
    return event->posted;
}

int thr_event_wait(THR_EVENT event, uint32_t timeout_ms) {
    THR_CHECK(event != 0);
    std::unique_lock lock(event->mutex);
    const auto released = [event, start = event->generation] { return event->posted || event->generation != start; };
    if (timeout_ms == THR_WAIT_FOREVER) {
        event->woken.wait(lock, released);
    } else {
        event->woken.wait_for(lock, std::chrono::milliseconds(timeout_ms), released);
    }
    return 1;
}

THR_EVENT_OBJ::THR_EVENT_OBJ() : m_event(thr_event_create()) {}

THR_EVENT_OBJ::~THR_EVENT_OBJ() {
    thr_event_destroy(m_event);
}

void THR_EVENT_OBJ::post() {
    thr_event_post(m_event);
}

void THR_EVENT_OBJ::pulse() {
    thr_event_pulse(m_event);
}

void THR_EVENT_OBJ::reset() {
    thr_event_reset(m_event);
}

bool THR_EVENT_OBJ::is_posted() const {
    return thr_event_is_posted(m_event) != 0;
}

bool THR_EVENT_OBJ::wait(uint64_t timeout_ms) {
    return thr_event_wait(m_event, static_cast<uint32_t>(timeout_ms)) != 0;
}
