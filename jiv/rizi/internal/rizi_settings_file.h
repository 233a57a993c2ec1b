#pragma once

#include <QSettings>
#include <memory>

// Opens the user's settings file, or the process's temporary one in test and packaging runs.
// A damaged file is first saved beside itself as ".corrupt". The first reading excludes writers, as closing does.
std::unique_ptr<QSettings> rizi_open_settings();

// Writes what changed and closes the file, excluding the other processes that open or close it. QSettings has a lock
// of its own, but it is not enough: eight processes that wrote at once lost a value in about one run of ten.
void rizi_close_settings(std::unique_ptr<QSettings> settings);

// The top-level group of a version, such as "23.4_veldan". Null means this build's.
QString rizi_version_group(const char* version);
