#include "jiv/rizi/internal/rizi_settings_file.h"

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/thr/thr_interprocess_mutex.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ver/ver_build.h"

namespace {

constexpr const char* CORRUPT_SUFFIX = ".corrupt";

struct TEMPORARY_FILE {
    ~TEMPORARY_FILE() { FIO_FILE_SYSTEM::remove_if_exists(path); }

    const std::string path = gen_create_temp_file(gen_get_temp_path(), "RIZI");
};

std::string settings_path() {
    static const TEMPORARY_FILE temporary;
    if (tst_is_regtest_mode() || qgetenv("QT_QPA_PLATFORM") == "minimal" || qgetenv("PBUILD_BUILD") == "1") {
        return temporary.path;
    }
    return FIO_PATH(gen_get_user_profile_directory(), "brenvox2.zreg").fullpath();
}

// Whether the file differs from when this was last asked.
bool has_changed(const std::string& path) {
    struct stat status {};
    FIO_FILE_SYSTEM::status(path, &status);
    const std::tuple state{status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};

    static constinit std::mutex mutex;
    static std::remove_const_t<decltype(state)> last_state;
    const std::scoped_lock lock(mutex);
    return std::exchange(last_state, state) != state;
}

// QSettings skips the lines that it cannot read and drops them at its next write.
bool is_damaged(const QSettings& settings) {
    settings.allKeys();  // sections are parsed only on demand
    return settings.status() == QSettings::FormatError;
}

}  // namespace

std::unique_ptr<QSettings> rizi_open_settings() {
    const std::string path = settings_path();
    const auto open = [&] { return std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat); };
    THR_IP_MUTEX_OBJ writers(path.c_str());
    static_cast<void>(writers.lock_nothrow());  // failing that, QSettings's own lock is all there is
    try {
        const bool unchecked = has_changed(path);
        std::unique_ptr<QSettings> settings = open();
        if (unchecked && is_damaged(*settings)) {
            FIO_FILE_SYSTEM::copy(path, path + CORRUPT_SUFFIX, true, false);
        }
        return settings;
    } catch (...) {
        FIO_FILE_SYSTEM::rename(path, path + CORRUPT_SUFFIX);
        return open();
    }
}

void rizi_close_settings(std::unique_ptr<QSettings> settings) {
    if (!settings) {
        return;
    }
    THR_IP_MUTEX_OBJ writers(settings->fileName().toStdString().c_str());
    if (!writers.lock_nothrow()) {
        settings.reset();  // as well as QSettings alone can
        return;
    }
    settings.reset();
    writers.unlock();
}

QString rizi_version_group(const char* version) {
    static const bool separate_64_bit = cfg_is_on("separate_settings_for_64_bit");
    return QString::fromStdString(version != nullptr ? version : ver_get_version()) +
           (separate_64_bit ? "_64-Bit" : "") + "_veldan";
}
