#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// Every value of a settings file by its full name, such as "23.4_veldan/General/Width".
using RIZI_VALUES = QMap<QString, QVariant>;

// The whole text of a settings file that holds these values, in the INI form that QSettings reads back to equal
// values: one section for each top-level group ("[General]" for the values at the root), then "name=value" lines with
// the deeper groups joined to the name by backslashes. Any thread may call it.
QByteArray rizi_ini_text(const RIZI_VALUES& values);
