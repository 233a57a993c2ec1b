#include <algorithm>
#include <boost/locale/utf.hpp>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <utility>

#include "trelk/nuk/osi/osi_lock_file.h"
#include "trelk/nuk/osi/osi_mutex.h"
#include "trelk/nuk/osi/osi_private_file.h"
#include "trelk/nuk/osi/osi_stable_hash.h"

struct OSI_MUTEX_HANDLE {
    std::string file_name;
    OSI_LOCK_FILE lock;
};

namespace {

using namespace std::chrono_literals;

constexpr auto TIME_LIMIT = 10min;

// Taken over the path's UTF-16 units.
uint64_t hash_of(std::wstring_view path) {
    std::u16string units;
    for (const wchar_t code : path) {
        boost::locale::utf::utf_traits<char16_t>::encode(code, std::back_inserter(units));
    }
    return osi_stable_hash(std::u16string_view(units));
}

// Not taken from TMPDIR: all the user's processes must agree on it, whatever their environment.
// Empty when somebody else could reach into it.
std::string private_directory() {
    const std::string directory = "/tmp/.brenvox-" + std::to_string(osi_user_id());
    return osi_make_private_directory(directory) ? directory : "";
}

OSI_MUTEX_HANDLE* create_handle(std::wstring_view path) {
    const std::string directory = private_directory();
    if (directory.empty()) {
        return nullptr;
    }
    char name[64];
    std::snprintf(name, sizeof name, ".brenvox.%08" PRIX64 ".sem", hash_of(path));
    return new OSI_MUTEX_HANDLE{directory + '/' + name, OSI_LOCK_FILE()};
}

bool wait_for(OSI_MUTEX_HANDLE& handle) {
    return handle.lock.lock(handle.file_name, osi_deadline_after(TIME_LIMIT)) == OSI_LOCK_FILE::RESULT::LOCKED;
}

// A child of fork() does not hold its parent's mutex: the holds it inherited are matched by unlocks without effect,
// as failed locks are.
void forget_the_parents(OSI_MUTEX& mutex) {
    if (mutex.hold_count > 0 && !mutex.handle->lock.is_locked()) {
        mutex.failed_count += std::exchange(mutex.hold_count, 0);
    }
}

}  // namespace

OSI_MUTEX* osi_mutex_new(const wchar_t* path) {
    return new OSI_MUTEX{create_handle(path != nullptr ? path : L""), 0, 0};
}

// The lock itself: it counts its holds, and a failed lock holds nothing, which the thread-safety analysis cannot
// follow.
int osi_mutex_lock(OSI_MUTEX* mutex) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (mutex->handle == nullptr) {
        return 0;
    }
    forget_the_parents(*mutex);
    if (mutex->hold_count == 0 && !wait_for(*mutex->handle)) {
        ++mutex->failed_count;
        return 0;
    }
    ++mutex->hold_count;
    return 1;
}

int osi_mutex_unlock(OSI_MUTEX* mutex) BRENVOX_NO_THREAD_SAFETY_ANALYSIS {
    if (mutex->handle != nullptr) {
        forget_the_parents(*mutex);
    }
    if (mutex->failed_count > 0) {
        return --mutex->failed_count;
    }
    if (mutex->hold_count <= 0 || --mutex->hold_count > 0) {
        return mutex->hold_count;
    }
    mutex->handle->lock.unlock();
    return 1;
}

void osi_mutex_delete(OSI_MUTEX* mutex) {
    if (mutex != nullptr) {
        delete mutex->handle;
        delete mutex;
    }
}
