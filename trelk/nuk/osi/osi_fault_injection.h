// For tests only: makes one chosen call of the file operations below fail as if the kernel had refused it, so that a
// test can show what a store does when any single step of a save goes wrong. Nothing fails until a test sets a plan;
// without one, each covered operation pays a single relaxed atomic load.
//
// The covered operations are those of this library: opening (osi_open, osi_open_native, osi_fopen, the lock, private
// and in-place opens, the open of a directory to sync it), each write of osi_write_all and osi_copy_content, osi_sync,
// osi_rename and the renames of path texts, hard and symbolic links, osi_close and the close of an OSI_DESCRIPTOR, and
// every removal of a file. A call of another library, such as the C library's fwrite or SQLite's own writes, is not
// covered.
//
//     osi_fault_plan(OSI_FAULT_ALL, 0, 0);           // count only
//     save();
//     const uint64_t calls = osi_fault_count();
//     for (uint64_t nth = 1; nth <= calls; ++nth) {
//         OSI_FAULT_SCOPE fault(OSI_FAULT_ALL, nth, EIO);
//         EXPECT_FALSE(save());
//     }
//
// The plan is one for the whole process and is counted across all threads; a forked child inherits it. Setting and
// reading it are thread-safe, but a test should set it while no other thread is saving.
#pragma once

#include <cstdint>

#include "trelk/nuk/osi/osi_export.h"

// Kinds of call, to be combined into a mask.
enum OSI_FAULT_CALL : unsigned {
    OSI_FAULT_OPEN = 1U << 0,
    OSI_FAULT_WRITE = 1U << 1,
    OSI_FAULT_SYNC = 1U << 2,
    OSI_FAULT_RENAME = 1U << 3,
    OSI_FAULT_LINK = 1U << 4,
    OSI_FAULT_CLOSE = 1U << 5,
    OSI_FAULT_UNLINK = 1U << 6,
    OSI_FAULT_ALL = (1U << 7) - 1,
};

// From now on, counts the calls of the kinds in the mask, and makes the nth of them (from 1) fail with the errno
// value `error`, once. With nth 0 nothing fails and the calls are only counted. Replaces any earlier plan.
OSI_EXPORT void osi_fault_plan(unsigned calls, uint64_t nth, int error);

// Ends the plan: nothing fails and nothing is counted. The count and the fired call stay readable.
OSI_EXPORT void osi_fault_clear();

// The calls of the planned kinds since the plan was set, the failed one included.
OSI_EXPORT uint64_t osi_fault_count();

// The kind of the call that was made to fail, or 0 while none has been.
OSI_EXPORT unsigned osi_fault_fired();

// While set, osi_open_anonymous_file fails with EOPNOTSUPP, as on a file system that cannot hold a file without a
// name, so that a test can try the named work files that stores fall back to. Independent of the plan above.
OSI_EXPORT void osi_fault_refuse_anonymous_files(bool refuse);

// A short name for one kind of call, such as "rename", for test messages.
OSI_EXPORT const char* osi_fault_call_name(unsigned call);

// Sets a plan for its lifetime.
class OSI_FAULT_SCOPE {
public:
    OSI_FAULT_SCOPE(unsigned calls, uint64_t nth, int error) { osi_fault_plan(calls, nth, error); }
    OSI_FAULT_SCOPE(const OSI_FAULT_SCOPE&) = delete;
    OSI_FAULT_SCOPE& operator=(const OSI_FAULT_SCOPE&) = delete;
    ~OSI_FAULT_SCOPE() { osi_fault_clear(); }
};
