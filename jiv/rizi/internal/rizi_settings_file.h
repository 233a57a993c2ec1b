#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>

#include "jiv/rizi/internal/rizi_ini_text.h"

// One change that a key has made and not saved yet. Without a value it removes the value of that name and everything
// below it; an empty name without a value removes everything.
struct RIZI_CHANGE {
    QString name;
    std::optional<QVariant> value;
};

void rizi_apply_change(const RIZI_CHANGE& change, RIZI_VALUES& values);

// The user's settings file, or the process's temporary one in test and packaging runs, chosen anew at every call.
std::string rizi_settings_path();

// Every value of the file; none when it is missing or is no regular file (a pipe or a device is never read), and
// nothing, with errno set, when it cannot be opened. A file with unreadable lines is first copied beside itself as
// ".corrupt"; one that QSettings cannot take at all is moved there, and reads as empty. With `texts`, it receives the
// stored text of the values too. Takes no lock: the file is only ever replaced whole. Any thread may call it.
std::optional<RIZI_VALUES> rizi_read_settings(const std::string& path, RIZI_STORED_TEXTS* texts = nullptr);

// Applies the changes to what the file holds now and replaces it whole, excluding the other processes that save
// through any name of the file. The values that no change touches keep their text. A pipe or a device is written in
// place, with the values of this process alone.
// Returns 0 and the values that the file now holds, or the errno value of the failure, when the file is as it was. A
// save waits a few seconds at most for another one to end; a killed saver holds nobody up.
int rizi_save_settings(const std::string& path, const std::vector<RIZI_CHANGE>& changes, RIZI_VALUES& saved);

// The top-level group of a version, such as "23.4_veldan". Null means this build's.
QString rizi_version_group(const char* version);
