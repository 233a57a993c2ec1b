#pragma once

#include <cstdint>
#include <memory>

#include "trelk/nuk/gen/profiling/internal/gen_pb_measures.h"

class flame_chart_creator;

enum GEN_PB_EVENT_TYPE : int { GEN_PB_EVENT_OPEN, GEN_PB_EVENT_CLOSE };

// One open or close call. The texts are the caller's own pointers.
struct GEN_PB_EVENT {
    GEN_PB_MEASURES measures;  // taken during the call
    const char* group = nullptr;
    const char* name = nullptr;
    const char* user_tag = nullptr;
    GEN_PB_EVENT_TYPE type = GEN_PB_EVENT_OPEN;
    unsigned flags = 0;  // for a close, those of the open that it ends
    const char* tag = nullptr;
};

namespace GEN_PB {

// Kept by the open and close calls.
extern int32_t s_trace_depth;
extern int64_t s_immediate_open_count;
extern int64_t s_ignored_open_count;  // opens that wanted to be recorded, inside an ignored bin

extern int64_t s_queue_full_count;

// Null unless a flame chart is being written.
extern std::unique_ptr<flame_chart_creator> s_flame_chart;

// Processes an immediate event at once, and collects the others into batches.
void queue_event(const GEN_PB_EVENT& event);

// Processes the waiting events and charges the time to the bin that is current afterwards.
void flush_event_queue();

// The same, if the waiting events have other flags: a batch holds one kind only.
void flush_events_unless_flags_are(unsigned flags);

// Apply an event to the tree, the flame chart and the memory manager.
void process_open_event(const GEN_PB_EVENT& event);
void process_close_event(const GEN_PB_EVENT& event);

// Writes a line of the trace on standard error, indented by s_trace_depth.
[[gnu::format(printf, 1, 2)]] void trace(const char* format, ...);

}  // namespace GEN_PB
