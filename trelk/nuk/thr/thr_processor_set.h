// The processors of the machine and those that this process may run on, however many the kernel knows. For a survey
// that has to look at each processor from the inside, such as its caches and features.
#pragma once

#include <functional>

#include "trelk/nuk/thr/thr_export.h"

// The processors that are online; at least 1.
THR_EXPORT int thr_processor_count();

// The processors that the process may run on, as its first thread's affinity says; 0 when that cannot be read.
THR_EXPORT int thr_usable_processor_count();

// Moves the calling thread to each processor that the process may use, in ascending order, and calls `visit` there
// with its number. The thread then gets its own affinity back, also when `visit` throws. False, with nothing visited,
// when the affinities cannot be read. Each thread moves only itself, so threads may call it at the same time.
THR_EXPORT bool thr_visit_processors(const std::function<void(int)>& visit);
