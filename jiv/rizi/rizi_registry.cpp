#include "jiv/rizi/rizi_registry.h"

#include "jiv/rizi/internal/rizi_settings_file.h"
#include "jiv/rizi/rizi_registry_key.h"
#include "jiv/rizi/rizi_value_names.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_versions.h"

namespace {

constexpr const char* FORMAT_NAME = "Registry_version";
constexpr int CURRENT_FORMAT = 27;

// A new version shows these screens again.
void forget_dismissed_screens(RIZI_REGISTRY_KEY& root, const QString& current) {
    const char* general = RIZI_REGISTRY_KEY::DEFAULT_SUB_KEYS[RIZI_REGISTRY_KEY::GENERAL].group;
    for (const char* name : {RIZI_GENERAL_SHOW_WELCOME_SCREEN, RIZI_GENERAL_SHOW_WHATSNEW_SCREEN}) {
        root.remove(QString("%1/%2/%3").arg(current, general, name));
    }
}

void copy_newest_other_version(RIZI_REGISTRY_KEY& root, const QString& current) {
    for (const std::string& version : ver_get_all_versions()) {
        if (version != ver_get_version() && root.copy(rizi_version_group(version.c_str()), current) > 0) {
            forget_dismissed_screens(root, current);
            return;
        }
    }
}

}  // namespace

void RIZI_REGISTRY::migrate_registry_settings() {
    RIZI_REGISTRY_KEY root(RIZI_REGISTRY_KEY::NO_MAIN_KEY);
    const QString current = rizi_version_group(nullptr);
    const QString format = current + '/' + FORMAT_NAME;
    if (!root.childGroups().contains(current)) {
        copy_newest_other_version(root, current);
    } else if (root.value(format).toInt() < CURRENT_FORMAT) {
        root.remove(current);
    }
    root.setValue(format, CURRENT_FORMAT);
}

void RIZI_REGISTRY::delete_current_settings() {
    RIZI_REGISTRY_KEY current(RIZI_REGISTRY_KEY::NO_SUB_KEY);
    current.remove({});
    current.setValue(FORMAT_NAME, CURRENT_FORMAT);
}
