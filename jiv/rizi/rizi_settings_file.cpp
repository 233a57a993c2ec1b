#include "jiv/rizi/internal/rizi_settings_file.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_resolved_name.h"
#include "trelk/nuk/fio/fio_save_lock.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/osi/osi_descriptor.h"
#include "trelk/nuk/osi/osi_native_file.h"
#include "trelk/nuk/osi/osi_native_path.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr const char* CORRUPT_SUFFIX = ".corrupt";
constexpr std::chrono::seconds SAVE_LOCK_TIMEOUT{10};

// Made at the first need, so that only runs that use it leave one behind when they are killed.
struct TEMPORARY_FILE {
    ~TEMPORARY_FILE() { FIO_FILE_SYSTEM::remove_if_exists(path); }

    const std::string path = gen_create_temp_file(gen_get_temp_path(), "RIZI");
};

bool uses_temporary_file() {
    return tst_is_regtest_mode() || qgetenv("QT_QPA_PLATFORM") == "minimal" || qgetenv("PBUILD_BUILD") == "1";
}

// Tells one state of a file from another: a file is only ever replaced, and every save moves its time on.
using FILE_IDENTITY = std::tuple<dev_t, ino_t, off_t, time_t, long, time_t, long>;

FILE_IDENTITY identity_of(const struct stat& status) {
    return {status.st_dev,          status.st_ino,         status.st_size,        status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}

// What was last read of each file, so that opening a key on a file that has not changed costs no parsing.
struct READ_FILE {
    FILE_IDENTITY identity;
    RIZI_VALUES values;
    RIZI_STORED_TEXTS texts;
};

struct READ_CACHE {
    std::mutex mutex;
    std::map<std::string, READ_FILE> files;
};

READ_CACHE& read_cache() {
    static READ_CACHE cache;
    return cache;
}

// QSettings skips the lines that it cannot read.
bool is_damaged(const QSettings& settings) {
    settings.allKeys();  // sections are parsed only on demand
    return settings.status() == QSettings::FormatError;
}

RIZI_VALUES values_of(const QSettings& settings) {
    RIZI_VALUES values;
    for (const QString& name : settings.allKeys()) {
        values.insert(name, settings.value(name));
    }
    return values;
}

bool is_within(const QString& name, const QString& group) {
    return name.size() > group.size() && name.startsWith(group) && name[group.size()] == '/';
}

timespec as_timespec(std::chrono::system_clock::time_point time) {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    return {static_cast<time_t>(since_epoch.count() / 1'000'000'000),
            static_cast<long>(since_epoch.count() % 1'000'000'000)};
}

// What was read of a file is kept while its size and time stay the same, here and in QSettings under the name that it
// was read by, and the time that the kernel sets moves in steps of milliseconds: two saves in one step could look like
// one. So each save is later than the one before by a millisecond at least.
timespec later_than(const timespec& previous) {
    using namespace std::chrono;
    const auto previous_time = system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(previous.tv_sec) + nanoseconds(previous.tv_nsec)));
    return as_timespec(std::max(system_clock::now(), previous_time + milliseconds(1)));
}

// Where the bytes could not all be written, QSettings would still put the short file in place of the old one, so it
// only ever reads. A pipe or a device is written in place. Returns the errno value of a failure, 0 after success.
// The file that was written is told by its device and inode, so that a later look at the name can tell whether it
// is still the one.
int replace(const std::string& path, const QByteArray& text, std::optional<struct stat>& written) {
    struct stat old_status {};
    const bool existed = FIO_FILE_SYSTEM::status(path, &old_status);
    FIO_FILE_REPLACEMENT file(path);
    if (!file.write(std::string_view(text.constData(), static_cast<size_t>(text.size())))) {
        return file.error();
    }
    if (existed && S_ISREG(old_status.st_mode)) {
        const timespec modified = later_than(old_status.st_mtim);
        static_cast<void>(osi_set_times(file.descriptor(), modified, modified));  // at worst a later read is stale
    }
    written = osi_status_of(file.descriptor());
    return file.commit() ? 0 : file.error();
}

// Removes the entry of that name and every entry below it; an empty name removes all.
template <class MAP>
void remove_with_group(const QString& name, MAP& map) {
    if (name.isEmpty()) {
        map.clear();
        return;
    }
    map.remove(name);
    for (auto entry = map.lowerBound(name + '/'); entry != map.end() && is_within(entry.key(), name);) {
        entry = map.erase(entry);
    }
}

// A value that a change sets is written anew: even an equal one may have been read from another form.
void forget_changed_texts(const RIZI_CHANGE& change, RIZI_STORED_TEXTS& texts) {
    if (change.value) {
        texts.remove(change.name);
    } else {
        remove_with_group(change.name, texts);
    }
}

}  // namespace

void rizi_apply_change(const RIZI_CHANGE& change, RIZI_VALUES& values) {
    if (change.value) {
        values.insert(change.name, *change.value);
    } else {
        remove_with_group(change.name, values);
    }
}

std::string rizi_settings_path() {
    if (uses_temporary_file()) {
        static const TEMPORARY_FILE temporary;
        return temporary.path;
    }
    return FIO_PATH(gen_get_user_profile_directory(), "brenvox2.zreg").fullpath();
}

std::optional<RIZI_VALUES> rizi_read_settings(const std::string& path, RIZI_STORED_TEXTS* texts) {
    // QSettings opens a file and then asks for its size and time, which another process may have replaced in between,
    // and keeps what it read under the later size and time for the rest of the process. Through a descriptor of its
    // own, it sees one file throughout. Every save moves the file's time on, so a number that names another file later
    // never finds this one's.
    const std::optional<FIO_RESOLVED_NAME> resolved = fio_resolve_name(path);
    if (resolved && resolved->kind == OSI_FILE_KIND::MISSING) {
        return RIZI_VALUES();
    }
    const OSI_DESCRIPTOR file = resolved ? osi_open_resolved_for_reading(*resolved) : OSI_DESCRIPTOR();
    const std::optional<struct stat> status = file ? osi_status_of(file.get()) : std::nullopt;
    if (!status) {
        return errno == ENOENT ? std::optional(RIZI_VALUES()) : std::nullopt;
    }
    // A pipe or a device keeps nothing to read back: a read would wait for a writer, or take what another reader is
    // owed. Such a file holds no settings, and a save writes into it.
    if (!S_ISREG(status->st_mode)) {
        return RIZI_VALUES();
    }
    const FILE_IDENTITY identity = identity_of(*status);
    READ_CACHE& cache = read_cache();
    {
        const std::scoped_lock lock(cache.mutex);
        if (const auto cached = cache.files.find(path);
            cached != cache.files.end() && cached->second.identity == identity) {
            if (texts != nullptr) {
                *texts = cached->second.texts;
            }
            return cached->second.values;  // shared, not copied
        }
    }
    RIZI_VALUES values;
    RIZI_STORED_TEXTS stored;
    try {
        const QString name = QString::fromStdString(osi_descriptor_name(file.get()));
        const QSettings settings(name, QSettings::IniFormat);
        if (is_damaged(settings)) {
            FIO_FILE_SYSTEM::copy(path, path + CORRUPT_SUFFIX, true, false);
        }
        values = values_of(settings);
        QFile text(name);
        if (text.open(QIODevice::ReadOnly)) {
            stored = rizi_stored_texts(text.readAll(), values);
        }
    } catch (...) {
        FIO_FILE_SYSTEM::remove_if_exists(path + CORRUPT_SUFFIX);
        FIO_FILE_SYSTEM::rename(path, path + CORRUPT_SUFFIX);
        return RIZI_VALUES();
    }
    if (texts != nullptr) {
        *texts = stored;
    }
    const std::scoped_lock lock(cache.mutex);
    cache.files.insert_or_assign(path, READ_FILE{identity, values, std::move(stored)});
    return values;
}

int rizi_save_settings(const std::string& path, const std::vector<RIZI_CHANGE>& changes, RIZI_VALUES& saved) {
    // Every name of the file, through links to it or to its directory or hard links, leads to one lock; it dies with
    // its descriptor. A pipe or a device is not read, so there is nothing to guard.
    std::optional<FIO_SAVE_LOCK> savers = FIO_SAVE_LOCK::take(path, OSI_STORE::SETTINGS, SAVE_LOCK_TIMEOUT);
    if (!savers) {
        return errno;
    }
    RIZI_STORED_TEXTS texts;
    std::optional<RIZI_VALUES> read = rizi_read_settings(path, &texts);
    if (!read) {
        return errno;  // an unreadable file is not replaced with the changes alone
    }
    RIZI_VALUES values = std::move(*read);
    for (const RIZI_CHANGE& change : changes) {
        rizi_apply_change(change, values);
        forget_changed_texts(change, texts);
    }
    RIZI_STORED_TEXTS written;
    std::optional<struct stat> replaced;
    const int error = replace(path, rizi_ini_text(values, texts, &written), replaced);
    // The lock guards the file that was read, not the one that took its place, so another save may have replaced this
    // one already: only while the name still leads to the file written here are its values known without a read.
    struct stat now {};
    if (error == 0 && replaced && FIO_FILE_SYSTEM::status(path, &now) && now.st_dev == replaced->st_dev &&
        now.st_ino == replaced->st_ino) {
        const FILE_IDENTITY identity = identity_of(now);
        // So that the next key needs not read the file again.
        const std::scoped_lock lock(read_cache().mutex);
        read_cache().files.insert_or_assign(path, READ_FILE{identity, values, std::move(written)});
    }
    if (error == 0) {
        saved = std::move(values);
    }
    return error;
}

QString rizi_version_group(const char* version) {
    static const bool separate_64_bit = cfg_is_on("separate_settings_for_64_bit");
    return QString::fromStdString(version != nullptr ? version : ver_get_version()) +
           (separate_64_bit ? "_64-Bit" : "") + "_veldan";
}
