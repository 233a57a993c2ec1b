// The queue between the open and close calls and the tree.

#include <boost/container/static_vector.hpp>

#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_events.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_impl.h"
#include "trelk/nuk/gen/profiling/internal/gen_pb_thread.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"

namespace GEN_PB {
namespace {

constexpr size_t QUEUE_CAPACITY = 10;
using EVENT_QUEUE = boost::container::static_vector<GEN_PB_EVENT, QUEUE_CAPACITY>;

// Its events all have the same flags.
EVENT_QUEUE s_event_queue;

void process_event(const GEN_PB_EVENT& event) {
    // An earlier event of the batch may have stopped profiling.
    if (err_is_in_abnormal_exit() || !on_profiling_thread()) {
        return;
    }
    switch (event.type) {
        case GEN_PB_EVENT_OPEN:
            return process_open_event(event);
        case GEN_PB_EVENT_CLOSE:
            return process_close_event(event);
    }
    GEN_PB_FAIL("Unknown event type");
}

}  // namespace

int64_t s_queue_full_count = 0;

void flush_events_unless_flags_are(unsigned flags) {
    if (!s_event_queue.empty() && s_event_queue.back().flags != flags) {
        flush_event_queue();
    }
}

void queue_event(const GEN_PB_EVENT& event) {
    flush_events_unless_flags_are(event.flags);
    if ((event.flags & GEN_PB_FLAG_IMMEDIATE) != 0) {
        process_event(event);
        return;
    }
    s_event_queue.push_back(event);
    if (s_event_queue.size() == QUEUE_CAPACITY) {
        ++s_queue_full_count;
        flush_event_queue();
    }
}

void flush_event_queue() {
    if (s_event_queue.empty()) {
        return;
    }
    const MEM_TBB_NO_TRACK_ALLOC_DEALLOC_UNTIL_SCOPE_EXIT untracked;
    const GEN_PB_MEASURES start = take_measures();

    // Processing posts messages, whose receivers may open bins: they must find the queue ready for more.
    const EVENT_QUEUE batch = s_event_queue;
    s_event_queue.clear();
    for (const GEN_PB_EVENT& event : batch) {
        process_event(event);
    }

    if (GEN_PB_IMPL* const current = GEN_PB_IMPL::get_current_bin()) {
        current->m_own_overhead += take_measures().since(start);
    }
}

}  // namespace GEN_PB
