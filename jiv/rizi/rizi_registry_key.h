#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>

#include "jiv/rizi/rizi_export.h"
#include "trelk/h/gen_iterator.h"

class RIZI_SETTINGS;

// One group of the user's settings file, below the group of a product version.
//
//     RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::TOOLBAR);
//     key.set_yes(RIZI_VEXQ_TOOLBAR_LARGE_ICONS);
//
// A key reads the file when it is opened and sees its own changes at once. They reach the file at sync() or when the
// key is destroyed, merged with what other keys and processes have saved meanwhile; the file is replaced whole, so a
// failed save leaves it as it was. Names are case-sensitive. No QCoreApplication is needed. One thread at a time uses a
// key; several keys may be open at once.
class RIZI_EXPORT RIZI_REGISTRY_KEY {
public:
    enum REGISTRY_ERROR_CODE { NO_REGISTRY_ERROR, VALUE_NOT_FOUND, SAVE_FAILED };

    // NO_MAIN_KEY is the root of the file, NO_SUB_KEY the version's own group.
    enum SUB_KEY : int {
#define RIZI_SUB_KEY(enumerator, group) enumerator,
#include "jiv/rizi/rizi_sub_keys.inc"
#undef RIZI_SUB_KEY
    };

    struct ENUMERATED_SUB_KEY_NAME {
        const char* enumerator;
        const char* group;
    };
    static const ENUMERATED_SUB_KEY_NAME DEFAULT_SUB_KEYS[LAST_SUB_KEY + 1];

    using SUB_KEY_ITERATOR = GEN_ITERATOR<SUB_KEY, NO_MAIN_KEY, LAST_SUB_KEY>;
    using ERROR_CODE_ITERATOR = GEN_ITERATOR<REGISTRY_ERROR_CODE, NO_REGISTRY_ERROR, SAVE_FAILED>;
    static SUB_KEY_ITERATOR SUB_KEY_BEGIN() {
        return SUB_KEY_ITERATOR::begin();
    }
    static SUB_KEY_ITERATOR SUB_KEY_END() {
        return SUB_KEY_ITERATOR::end();
    }
    static ERROR_CODE_ITERATOR REGISTRY_ERROR_CODE_BEGIN() {
        return ERROR_CODE_ITERATOR::begin();
    }
    static ERROR_CODE_ITERATOR REGISTRY_ERROR_CODE_END() {
        return ERROR_CODE_ITERATOR::end();
    }

    // `version` is a text such as "22.1"; null means this build's.
    explicit RIZI_REGISTRY_KEY(SUB_KEY key, const char* version = nullptr);
    explicit RIZI_REGISTRY_KEY(const char* group, const char* version = nullptr);

    // A group below the parent's current one. The new key does not depend on the parent.
    RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const QString& group);
    RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const std::string& group);
    RIZI_REGISTRY_KEY(const RIZI_REGISTRY_KEY& parent, const char* group);

    // Saves what sync() has not; a failure then is only written to the debug channel.
    ~RIZI_REGISTRY_KEY();

    // Saves the changes now and then sees what the file holds, changes of other processes included. False, with
    // get_last_error() == SAVE_FAILED, when the file could not be replaced: it is then as it was, and the changes
    // stay, to go with the next sync or the destruction. Waits a few seconds at most for another process's save.
    bool sync();

    // Finds only the group's own values, and leaves *variant_value alone otherwise. Names are taken as set_value takes
    // them: "/Width" and "Width/" are Width, while "a//b", like "a/b", is a path into the group a and finds nothing
    // here. Both set the last error, as sync() does.
    bool get_value(const QString& name, QVariant* variant_value);
    void set_value(const QString& name, const QVariant& value);
    REGISTRY_ERROR_CODE get_last_error() const {
        return m_last_error;
    }

    // False for a missing value. "Yes" and "No" are recognised in any letter case.
    bool is_equal(const QString& name, const QString& text, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
    bool is_yes(const QString& name);
    bool is_no(const QString& name);
    void set_yes(const QString& name);
    void set_no(const QString& name);

    // Copies a group with its sub-groups over another, both named from the current one. Returns the number of values.
    int copy(const QString& source_group, const QString& target_group);

    // Removes everything under the current group.
    void clear_registry_key();

    // Empties the WHOLE FILE, whatever the current group.
    void clear();

    // As in QSettings, so a name may be a path into sub-groups.
    QVariant value(const QString& name, const QVariant& default_value = {}) const;
    void setValue(const QString& name, const QVariant& value);
    bool contains(const QString& name) const;
    void remove(const QString& name);
    QStringList allKeys() const;
    QStringList childGroups() const;
    QStringList childKeys() const;
    void beginGroup(const QString& group);
    void endGroup();
    QString group() const;
    QString fileName() const;

protected:
    void init();

private:
    void enter(const QString& group);

    REGISTRY_ERROR_CODE m_last_error = NO_REGISTRY_ERROR;
    std::unique_ptr<RIZI_SETTINGS> m_settings;
};
