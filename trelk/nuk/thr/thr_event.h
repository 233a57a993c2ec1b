// Manual-reset events: one thread posts, any number wait, and the event stays posted until it is reset.
#pragma once

#include <cstdint>

#include "trelk/nuk/thr/thr_export.h"

struct THR_EVENT_STRUCT;
using THR_EVENT = THR_EVENT_STRUCT*;

// The time-out that means "wait without limit".
inline constexpr uint32_t THR_WAIT_FOREVER = 0;

// Any thread may call these. A null handle is an internal error.
extern "C" {

// The new event is not posted. The caller destroys it once no thread waits for it any more.
THR_EXPORT THR_EVENT thr_event_create();
THR_EXPORT void thr_event_destroy(THR_EVENT event);

// Wakes every waiter, even when a reset follows at once.
THR_EXPORT void thr_event_post(THR_EVENT event);

// Wakes the threads that wait at this moment and leaves the event not posted.
THR_EXPORT void thr_event_pulse(THR_EVENT event);

THR_EXPORT void thr_event_reset(THR_EVENT event);
THR_EXPORT int thr_event_is_posted(THR_EVENT event);

// Always returns 1, also after a time-out: ask thr_event_is_posted to tell the two apart.
THR_EXPORT int thr_event_wait(THR_EVENT event, uint32_t timeout_ms);
}

// Owns one event.
class THR_EXPORT THR_EVENT_OBJ {
public:
    THR_EVENT_OBJ();
    ~THR_EVENT_OBJ();

    THR_EVENT_OBJ(const THR_EVENT_OBJ&) = delete;
    THR_EVENT_OBJ& operator=(const THR_EVENT_OBJ&) = delete;

    void post();
    void pulse();
    void reset();
    [[nodiscard]] bool is_posted() const;

    // Always returns true. Only the low 32 bits of the time-out count.
    bool wait(uint64_t timeout_ms = THR_WAIT_FOREVER);

private:
    THR_EVENT m_event;
};
