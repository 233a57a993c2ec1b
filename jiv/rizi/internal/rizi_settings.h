#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>

struct RIZI_SHARED_FILE;

// What one key sees of the settings file, addressed by names relative to a current group as in QSettings: the values
// as they were read, with the unsaved changes of every key of this process on the same file on top. Nothing reaches the
// file before save(). One thread at a time uses an object; objects on one file may be used by several threads.
class RIZI_SETTINGS {
public:
    explicit RIZI_SETTINGS(const std::string& path);
    ~RIZI_SETTINGS();
    RIZI_SETTINGS(const RIZI_SETTINGS&) = delete;
    RIZI_SETTINGS& operator=(const RIZI_SETTINGS&) = delete;

    QVariant value(const QString& name, const QVariant& default_value) const;
    bool contains(const QString& name) const;
    void set_value(const QString& name, const QVariant& value);
    // An empty name removes the current group, or everything at the root.
    void remove(const QString& name);
    void clear();

    QStringList all_keys() const;
    QStringList child_keys() const;
    QStringList child_groups() const;

    void begin_group(const QString& group);
    void end_group();
    QString group() const;
    const std::string& path() const;

    bool has_changes() const;
    // Writes the changes into the file as it is now, and then sees what the file holds. Returns the errno value of a
    // failure, after which the file is as it was and the changes are still to be saved; 0 after success.
    int save();

private:
    QString full_name(const QString& name) const;

    std::shared_ptr<RIZI_SHARED_FILE> m_file;
    QStringList m_groups;  // each a normalised path, possibly empty
    QString m_prefix;      // the current group followed by '/', or empty at the root
};
