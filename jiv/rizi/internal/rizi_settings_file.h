#pragma once

#include <QSettings>
#include <memory>

// Opens the user's settings file, or the process's temporary one in test and packaging runs.
// A damaged file is first saved beside itself as ".corrupt".
std::unique_ptr<QSettings> rizi_open_settings();

// The top-level group of a version, such as "23.4_veldan". Null means this build's.
QString rizi_version_group(const char* version);
