#include "tools/cpp/kiv_barebones/kiv_barebones_notifier.h"

#include <atomic>
#include <mutex>

namespace {

using OBSERVER = KIV_BAREBONES_NOTIFIER::OBSERVER;

// Notifications come from inside allocators, where nothing heavier may be used.
class SPIN_LOCK {
public:
    void lock() {
        while (m_taken.exchange(1, std::memory_order_acquire) != 0) {
        }
    }
    void unlock() { m_taken.store(0, std::memory_order_release); }

private:
    std::atomic<int32_t> m_taken = 0;
};

constinit SPIN_LOCK list_lock;
constinit OBSERVER* list_head = nullptr;

// The link that points to the observer, or the null link that ends the list.
OBSERVER*& link_to(const OBSERVER* observer) {
    OBSERVER** link = &list_head;
    while (*link != nullptr && *link != observer) {
        link = &(*link)->next;
    }
    return *link;
}

void notify(void (OBSERVER::*event)(const void*, uint64_t), const void* start, uint64_t size) {
    const std::lock_guard guard(list_lock);
    for (OBSERVER* observer = list_head; observer != nullptr; observer = observer->next) {
        (observer->*event)(start, size);
    }
}

}  // namespace

KIV_BAREBONES_NOTIFIER::OBSERVER::~OBSERVER() = default;

void KIV_BAREBONES_NOTIFIER::add_observer(OBSERVER* observer) {
    const std::lock_guard guard(list_lock);
    if (observer != nullptr && link_to(observer) == nullptr) {
        observer->next = list_head;
        list_head = observer;
    }
}

void KIV_BAREBONES_NOTIFIER::remove_observer(OBSERVER* observer) {
    if (observer == nullptr) {
        return;
    }
    const std::lock_guard guard(list_lock);
    if (OBSERVER*& link = link_to(observer)) {
        link = observer->next;
    }
    observer->next = nullptr;
}

bool KIV_BAREBONES_NOTIFIER::is_registered(OBSERVER* observer) {
    const std::lock_guard guard(list_lock);
    return link_to(observer) != nullptr;
}

void KIV_BAREBONES_NOTIFIER::notify_mapping_added(const void* start, uint64_t size) {
    notify(&OBSERVER::mapping_added, start, size);
}

void KIV_BAREBONES_NOTIFIER::notify_mapping_removed(const void* start, uint64_t size) {
    notify(&OBSERVER::mapping_removed, start, size);
}
