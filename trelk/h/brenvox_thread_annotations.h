// Marks for the compiler's thread-safety analysis, so that "guarded by" and "hold the lock when calling" are checked
// rather than only written down. Clang checks them under -Wthread-safety (scripts/tidy turns it on); every other
// compiler sees empty macros.
//
//     class CACHE {
//     public:
//         void add(std::string name) BRENVOX_EXCLUDES(m_mutex);
//
//     private:
//         void evict() BRENVOX_REQUIRES(m_mutex);
//
//         THR_STD_MUTEX m_mutex;
//         std::vector<std::string> m_names BRENVOX_GUARDED_BY(m_mutex);
//     };
//
// Only the lock types that carry these marks take part: THR_MUTEX_OBJ with THR_SCOPED_MUTEX, THR_STD_MUTEX with
// THR_STD_LOCK, THR_READ_WRITE_SEMAPHORE with its scoped locks, OSI_MUTEX, and the memory tracker's spin lock with
// THR_SCOPED_LOCK. A standard mutex locked through a standard guard is invisible to the analysis.
#pragma once

#if defined(__clang__)
#define BRENVOX_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define BRENVOX_THREAD_ANNOTATION(x)
#endif

// On a class: its objects are locks. The text names the kind in the compiler's messages.
#define BRENVOX_CAPABILITY(kind) BRENVOX_THREAD_ANNOTATION(capability(kind))

// On a class: an object holds a lock from its construction to its destruction.
#define BRENVOX_SCOPED_CAPABILITY BRENVOX_THREAD_ANNOTATION(scoped_lockable)

// On a member or a global: it is read or written only while the lock is held.
#define BRENVOX_GUARDED_BY(lock) BRENVOX_THREAD_ANNOTATION(guarded_by(lock))

// On a pointer: what it points to is read or written only while the lock is held.
#define BRENVOX_PT_GUARDED_BY(lock) BRENVOX_THREAD_ANNOTATION(pt_guarded_by(lock))

// On a lock: it is taken only while the named ones are held, or only before them.
#define BRENVOX_ACQUIRED_AFTER(...) BRENVOX_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define BRENVOX_ACQUIRED_BEFORE(...) BRENVOX_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))

// On a function: the caller holds the locks, exclusively or at least for reading.
#define BRENVOX_REQUIRES(...) BRENVOX_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define BRENVOX_REQUIRES_SHARED(...) BRENVOX_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))

// On a function: it takes the locks, or releases them (with no argument, on a lock's own methods: the object itself).
#define BRENVOX_ACQUIRE(...) BRENVOX_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define BRENVOX_ACQUIRE_SHARED(...) BRENVOX_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define BRENVOX_RELEASE(...) BRENVOX_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define BRENVOX_RELEASE_SHARED(...) BRENVOX_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define BRENVOX_RELEASE_GENERIC(...) BRENVOX_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))

// On a function: it takes the locks when it returns the given value (true or 1).
#define BRENVOX_TRY_ACQUIRE(...) BRENVOX_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define BRENVOX_TRY_ACQUIRE_SHARED(...) BRENVOX_THREAD_ANNOTATION(try_acquire_shared_capability(__VA_ARGS__))

// On a function: the caller must not hold the locks, because the function takes them itself.
#define BRENVOX_EXCLUDES(...) BRENVOX_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

// On a function: it checks that the lock is held and ends the process otherwise.
#define BRENVOX_ASSERT_CAPABILITY(lock) BRENVOX_THREAD_ANNOTATION(assert_capability(lock))

// On a function: it returns a reference to the lock.
#define BRENVOX_RETURN_CAPABILITY(lock) BRENVOX_THREAD_ANNOTATION(lock_returned(lock))

// On a function: the analysis skips its body. Each use says in a comment why the rule holds there all the same.
#define BRENVOX_NO_THREAD_SAFETY_ANALYSIS BRENVOX_THREAD_ANNOTATION(no_thread_safety_analysis)
