#pragma once

#include "jiv/rizi/rizi_export.h"

// The settings of this version as a whole. Those of other versions are never changed.
class RIZI_EXPORT RIZI_REGISTRY {
public:
    // Call it at start-up, before any key writes: settings that it did not mark count as outdated and are removed.
    // At the first start of a version it copies the settings of the newest other version that has any.
    static void migrate_registry_settings();

    // Starts this version afresh; nothing is migrated afterwards.
    static void delete_current_settings();
};
