#pragma once

// The steps of the memory manager's set-up and tear-down that live in other files than the registration.
//
// Objects made on first use are never destroyed anywhere in this library: a static made after main has started dies
// before the last library unloads, and other threads may still be running then.

#include "trelk/nuk/mem/tracking/mem_tracking.h"

// The calling thread's out-of-memory reserve, and that of the process.
void mem_allocate_reserves();
void mem_free_reserves();

// mem_set_out_of_memory_handler with the handler that is already stored.
void mem_reinstall_out_of_memory_handler();

// Only the first call starts the tracker. Throws std::invalid_argument or std::out_of_range for a malformed setting.
void mem_tbb_tracker_init(MEM_TRACKING_GRANULARITY mask);
void mem_tbb_tracker_fini();

// For a thread that will never release the tracker locks it may hold: stops recording and gives up the reports.
void mem_tbb_tracker_abandon();

void mem_apply_debug_aid_settings();
void mem_close_allocation_log();

void mem_print_pgo_report();
