// Reads the filter texts of file dialogs, such as "Text (*.txt *.log)".
#pragma once

#include <QStringList>

// The patterns in the final parentheses, or in the whole text where there are none. "*.*" comes back as "*", since it
// is meant to match names without a dot too.
QStringList vexq_get_filter_patterns(const QString& filter);

// What follows the "(*." of the first pattern: "txt" above. Empty when there is none, or it holds a wildcard.
QString vexq_get_filter_extension(const QString& filter);
