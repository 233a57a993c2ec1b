#include "jiv/rizi/rizi_registry_key.h"

#include <cstring>

#include "jiv/rizi/internal/rizi_check.h"
#include "jiv/rizi/internal/rizi_debug.h"
#include "jiv/rizi/internal/rizi_settings.h"
#include "jiv/rizi/internal/rizi_settings_file.h"
#include "jiv/rizi/rizi_value_names.h"

const RIZI_REGISTRY_KEY::ENUMERATED_SUB_KEY_NAME RIZI_REGISTRY_KEY::DEFAULT_SUB_KEYS[] = {
#define RIZI_SUB_KEY(enumerator, group) {#enumerator, group},
#include "jiv/rizi/rizi_sub_keys.inc"
#undef RIZI_SUB_KEY
};

namespace {

void discourage_blanks(const QString& name) {
    if (name.contains(' ')) {
        rizi_debug("Using whitespace in RIZI_REGISTRY_KEY value_name \"%s\" is not recommended; use underscore instead",
                   qUtf8Printable(name));
    }
}

}  // namespace

RIZI_REGISTRY_KEY::RIZI_REGISTRY_KEY(SUB_KEY key, const char* version) {
    RIZI_CHECK_TEXT(key >= NO_MAIN_KEY && key <= LAST_SUB_KEY, "key >= SUB_KEY_BEGIN() && key < SUB_KEY_END()");
    init();
    if (key != NO_MAIN_KEY) {
        enter(rizi_version_group(version));
        enter(DEFAULT_SUB_KEYS[key].group);
    }
}

RIZI_REGISTRY_KEY::RIZI_REGISTRY_KEY(const char* group, const char* version) : RIZI_REGISTRY_KEY(NO_SUB_KEY, version) {
    enter(QString::fromUtf8(group));
}

RIZI_REGISTRY_KEY::RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const QString& group)
    : RIZI_REGISTRY_KEY(NO_MAIN_KEY) {
    enter(parent.group());
    enter(group);
}

RIZI_REGISTRY_KEY::RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const std::string& group)
    : RIZI_REGISTRY_KEY(parent, QString::fromStdString(group)) {}

RIZI_REGISTRY_KEY::RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const char* group)
    : RIZI_REGISTRY_KEY(parent, QString::fromUtf8(group)) {}

RIZI_REGISTRY_KEY::~RIZI_REGISTRY_KEY() {
    if (m_settings->has_changes()) {
        if (const int error = m_settings->save(); error != 0) {
            rizi_debug("The settings could not be saved to \"%s\": %s", m_settings->path().c_str(),
                       std::strerror(error));
        }
    }
}

void RIZI_REGISTRY_KEY::init() {
    m_settings = std::make_unique<RIZI_SETTINGS>(rizi_settings_path());
}

bool RIZI_REGISTRY_KEY::sync() {
    const bool saved = m_settings->save() == 0;
    m_last_error = saved ? NO_REGISTRY_ERROR : SAVE_FAILED;
    return saved;
}

void RIZI_REGISTRY_KEY::enter(const QString& group) {
    if (!group.isEmpty()) {
        beginGroup(group);
    }
}

bool RIZI_REGISTRY_KEY::get_value(const QString& name, QVariant* variant_value) {
    RIZI_CHECK(variant_value != NULL);
    discourage_blanks(name);
    // Slashes at either end and runs of them count as the settings count them, so that "/Width" is the value that
    // set_value wrote under that name. A name that still holds one is a path into a sub-group, and no direct value.
    const QStringList parts = name.split('/', Qt::SkipEmptyParts);
    const bool found = parts.size() == 1 && !name.contains('\\') && contains(parts.front());
    if (found) {
        *variant_value = value(parts.front());
    }
    m_last_error = found ? NO_REGISTRY_ERROR : VALUE_NOT_FOUND;
    return found;
}

void RIZI_REGISTRY_KEY::set_value(const QString& name, const QVariant& value) {
    discourage_blanks(name);
    setValue(name, value);
    m_last_error = NO_REGISTRY_ERROR;
}

bool RIZI_REGISTRY_KEY::is_equal(const QString& name, const QString& text, Qt::CaseSensitivity sensitivity) {
    QVariant stored;
    return get_value(name, &stored) && stored.canConvert<QString>() &&
           stored.toString().compare(text, sensitivity) == 0;
}

bool RIZI_REGISTRY_KEY::is_yes(const QString& name) {
    return is_equal(name, RIZI_YES_STR, Qt::CaseInsensitive);
}

bool RIZI_REGISTRY_KEY::is_no(const QString& name) {
    return is_equal(name, RIZI_NO_STR, Qt::CaseInsensitive);
}

void RIZI_REGISTRY_KEY::set_yes(const QString& name) {
    set_value(name, RIZI_YES_STR);
}

void RIZI_REGISTRY_KEY::set_no(const QString& name) {
    set_value(name, RIZI_NO_STR);
}

int RIZI_REGISTRY_KEY::copy(const QString& source_group, const QString& target_group) {
    // Everything is read before anything is written, since one group may lie inside the other.
    QVariantMap values;
    beginGroup(source_group);
    for (const QString& name : allKeys()) {
        values.insert(name, value(name));
    }
    endGroup();

    beginGroup(target_group);
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        setValue(entry.key(), entry.value());
    }
    endGroup();
    return values.size();
}

void RIZI_REGISTRY_KEY::clear_registry_key() {
    for (const QString& name : allKeys()) {
        remove(name);
    }
}

void RIZI_REGISTRY_KEY::clear() {
    m_settings->clear();
}

QVariant RIZI_REGISTRY_KEY::value(const QString& name, const QVariant& default_value) const {
    return m_settings->value(name, default_value);
}

void RIZI_REGISTRY_KEY::setValue(const QString& name, const QVariant& value) {
    m_settings->set_value(name, value);
}

bool RIZI_REGISTRY_KEY::contains(const QString& name) const {
    return m_settings->contains(name);
}

void RIZI_REGISTRY_KEY::remove(const QString& name) {
    m_settings->remove(name);
}

QStringList RIZI_REGISTRY_KEY::allKeys() const {
    return m_settings->all_keys();
}

QStringList RIZI_REGISTRY_KEY::childGroups() const {
    return m_settings->child_groups();
}

QStringList RIZI_REGISTRY_KEY::childKeys() const {
    return m_settings->child_keys();
}

void RIZI_REGISTRY_KEY::beginGroup(const QString& group) {
    m_settings->begin_group(group);
}

void RIZI_REGISTRY_KEY::endGroup() {
    m_settings->end_group();
}

QString RIZI_REGISTRY_KEY::group() const {
    return m_settings->group();
}

QString RIZI_REGISTRY_KEY::fileName() const {
    return QString::fromStdString(m_settings->path());
}
