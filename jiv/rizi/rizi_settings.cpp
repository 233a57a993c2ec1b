#include "jiv/rizi/internal/rizi_settings.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "jiv/rizi/internal/rizi_settings_file.h"

// The keys of a process on one file share what they have read and changed, so that one sees what another has set
// before either has saved.
struct RIZI_SHARED_FILE {
    explicit RIZI_SHARED_FILE(std::string file_path) : path(std::move(file_path)) { refresh(); }

    // Reads the file again, keeping the changes on top. A file that cannot be read leaves the values as they were.
    void refresh() {
        if (std::optional<RIZI_VALUES> read = rizi_read_settings(path)) {
            values = std::move(*read);
            for (const RIZI_CHANGE& change : changes) {
                rizi_apply_change(change, values);
            }
        }
    }

    void change(RIZI_CHANGE change) {
        rizi_apply_change(change, values);
        changes.push_back(std::move(change));
    }

    const std::string path;
    mutable std::mutex mutex;
    RIZI_VALUES values;
    std::vector<RIZI_CHANGE> changes;
};

namespace {

// As QSettings takes names: slashes at either end go, and a run of them counts as one.
QString normalised(const QString& name) {
    return name.split('/', Qt::SkipEmptyParts).join('/');
}

std::shared_ptr<RIZI_SHARED_FILE> shared_file(const std::string& path) {
    static constinit std::mutex mutex;
    static std::map<std::string, std::weak_ptr<RIZI_SHARED_FILE>> open_files;
    const std::scoped_lock lock(mutex);
    std::erase_if(open_files, [](const auto& entry) { return entry.second.expired(); });
    if (std::shared_ptr<RIZI_SHARED_FILE> file = open_files[path].lock()) {
        const std::scoped_lock file_lock(file->mutex);
        file->refresh();
        return file;
    }
    auto file = std::make_shared<RIZI_SHARED_FILE>(path);
    open_files[path] = file;
    return file;
}

}  // namespace

RIZI_SETTINGS::RIZI_SETTINGS(const std::string& path) : m_file(shared_file(path)) {}

RIZI_SETTINGS::~RIZI_SETTINGS() = default;

QString RIZI_SETTINGS::full_name(const QString& name) const {
    const QString relative = normalised(name);
    return relative.isEmpty() ? QString() : m_prefix + relative;
}

QVariant RIZI_SETTINGS::value(const QString& name, const QVariant& default_value) const {
    const QString full = full_name(name);
    const std::scoped_lock lock(m_file->mutex);
    return full.isEmpty() ? default_value : m_file->values.value(full, default_value);
}

bool RIZI_SETTINGS::contains(const QString& name) const {
    const QString full = full_name(name);
    const std::scoped_lock lock(m_file->mutex);
    return !full.isEmpty() && m_file->values.contains(full);
}

void RIZI_SETTINGS::set_value(const QString& name, const QVariant& value) {
    if (const QString full = full_name(name); !full.isEmpty()) {
        const std::scoped_lock lock(m_file->mutex);
        m_file->change({full, value});
    }
}

void RIZI_SETTINGS::remove(const QString& name) {
    const QString relative = normalised(name);
    const std::scoped_lock lock(m_file->mutex);
    m_file->change({relative.isEmpty() ? group() : m_prefix + relative, std::nullopt});
}

void RIZI_SETTINGS::clear() {
    const std::scoped_lock lock(m_file->mutex);
    m_file->change({QString(), std::nullopt});
}

QStringList RIZI_SETTINGS::all_keys() const {
    QStringList names;
    const std::scoped_lock lock(m_file->mutex);
    const RIZI_VALUES& values = m_file->values;
    for (auto entry = values.lowerBound(m_prefix); entry != values.end() && entry.key().startsWith(m_prefix); ++entry) {
        names.append(entry.key().mid(m_prefix.size()));
    }
    return names;
}

QStringList RIZI_SETTINGS::child_keys() const {
    QStringList names;
    for (const QString& name : all_keys()) {
        if (!name.contains('/')) {
            names.append(name);
        }
    }
    return names;
}

QStringList RIZI_SETTINGS::child_groups() const {
    QStringList groups;
    for (const QString& name : all_keys()) {
        if (const int slash = name.indexOf('/'); slash >= 0) {
            groups.append(name.left(slash));
        }
    }
    groups.sort();
    groups.removeDuplicates();
    return groups;
}

void RIZI_SETTINGS::begin_group(const QString& group) {
    const QString name = normalised(group);
    m_groups.append(name);
    if (!name.isEmpty()) {
        m_prefix += name + '/';
    }
}

void RIZI_SETTINGS::end_group() {
    if (m_groups.isEmpty()) {
        return;
    }
    if (const QString name = m_groups.takeLast(); !name.isEmpty()) {
        m_prefix.chop(name.size() + 1);
    }
}

QString RIZI_SETTINGS::group() const {
    return m_prefix.left(m_prefix.size() - 1);
}

const std::string& RIZI_SETTINGS::path() const {
    return m_file->path;
}

bool RIZI_SETTINGS::has_changes() const {
    const std::scoped_lock lock(m_file->mutex);
    return !m_file->changes.empty();
}

int RIZI_SETTINGS::save() {
    const std::scoped_lock lock(m_file->mutex);
    if (m_file->changes.empty()) {
        m_file->refresh();
        return 0;
    }
    RIZI_VALUES saved;
    const int error = rizi_save_settings(m_file->path, m_file->changes, saved);
    if (error == 0) {
        m_file->values = std::move(saved);
        m_file->changes.clear();
    }
    return error;
}
