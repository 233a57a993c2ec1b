#pragma once

#include <cstdint>

#include "tools/cpp/kiv_barebones/kiv_barebones_export.h"

// Passes news of mapped and unmapped memory from the code that maps it to every registered observer, newest first.
//
// Any thread may call any operation, and none allocates. One spin lock is held throughout, so an observer must return
// quickly and must not call back into the registry.
class KIV_BAREBONES_EXPORT KIV_BAREBONES_NOTIFIER {
public:
    // Owned by whoever registers it, and removed before it is destroyed.
    class KIV_BAREBONES_EXPORT OBSERVER {
    public:
        virtual ~OBSERVER();
        virtual void mapping_added(const void* start, uint64_t size) = 0;
        virtual void mapping_removed(const void* start, uint64_t size) = 0;

        OBSERVER* next = nullptr;  // the registry's link
    };

    // Ignores null and an observer that is registered already.
    static void add_observer(OBSERVER* observer);
    static void remove_observer(OBSERVER* observer);
    static bool is_registered(OBSERVER* observer);

    static void notify_mapping_added(const void* start, uint64_t size);
    static void notify_mapping_removed(const void* start, uint64_t size);
};
