#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// Every value of a settings file by its full name, such as "23.4_veldan/General/Width".
using RIZI_VALUES = QMap<QString, QVariant>;

// The text after the "=" of a value's line, as the file holds it, by the value's full name. A value that is kept
// unchanged is written back in this form, so that a save changes no line but those of the values that it changes.
using RIZI_STORED_TEXTS = QMap<QString, QByteArray>;

// The whole text of a settings file that holds these values, in the INI form that QSettings reads back to equal
// values and writes itself: one section for each top-level group ("[General]" for the values at the root), then
// "name=value" lines with the deeper groups joined to the name by backslashes. A value with a stored text is written
// with that text. With `written`, it receives the text of each value as written. Any thread may call it.
QByteArray rizi_ini_text(const RIZI_VALUES& values, const RIZI_STORED_TEXTS& stored = {},
                         RIZI_STORED_TEXTS* written = nullptr);

// The stored text of each of `values` in `file`, the INI text that QSettings read them from. A value is left out when
// its line cannot be told for certain: it is named twice, or it goes on over several lines.
RIZI_STORED_TEXTS rizi_stored_texts(const QByteArray& file, const RIZI_VALUES& values);
