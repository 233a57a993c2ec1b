// The user's settings file, "brenvox2.zreg" in the home directory: migrate it as a program does at start-up, read
// every value of a few groups, change one and let the key write it back.
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "jiv/rizi/rizi_registry.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "testing/fuzzing/fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    // Either of these would put a temporary file in the place of the user's.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("PBUILD_BUILD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_write_file("brenvox2.zreg", {data, size});
    RIZI_REGISTRY::migrate_registry_settings();
    for (const auto sub_key :
         {RIZI_REGISTRY_KEY::NO_MAIN_KEY, RIZI_REGISTRY_KEY::NO_SUB_KEY, RIZI_REGISTRY_KEY::GENERAL}) {
        RIZI_REGISTRY_KEY key(sub_key);
        for (const QString& name : key.allKeys()) {
            QVariant value;
            (void)key.get_value(name, &value);
            (void)key.is_yes(name);
        }
        (void)key.childGroups();
    }
    RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
    key.set_value("Last_file", "top.v");
    return 0;
}
