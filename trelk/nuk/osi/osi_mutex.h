// A recursive mutex that all processes of one user share, named after a path. It is released when its holder dies.
// A record is not shared between threads.
#pragma once

#include <cstdint>

#include "trelk/h/brenvox_thread_annotations.h"
#include "trelk/nuk/osi/osi_export.h"

struct OSI_MUTEX_HANDLE;

struct BRENVOX_CAPABILITY("interprocess mutex") OSI_MUTEX {
    OSI_MUTEX_HANDLE* handle;  // null when the mutex could not be made
    int32_t hold_count;
    int32_t failed_count;  // failed locks that no unlock has matched yet
};

extern "C" {

// Equal wide paths give the same mutex. The caller ends the record with osi_mutex_delete.
OSI_EXPORT OSI_MUTEX* osi_mutex_new(const wchar_t* path);

// Returns 1 when the mutex is held; 0 without a handle or after ten minutes of waiting. Either way the caller may go
// on, and calls osi_mutex_unlock afterwards.
OSI_EXPORT int osi_mutex_lock(OSI_MUTEX* mutex) BRENVOX_ACQUIRE(mutex);

// Matches one osi_mutex_lock, a failed one first. Returns what is left of the count that it lowered, or 1 when it
// released the mutex.
OSI_EXPORT int osi_mutex_unlock(OSI_MUTEX* mutex) BRENVOX_RELEASE(mutex);

// Releases the mutex if it is still held. Accepts null.
OSI_EXPORT void osi_mutex_delete(OSI_MUTEX* mutex);
}
