// Small functions that the whole widget library uses.
#pragma once

#include <QString>
#include <span>
#include <string>

#include "jiv/vexq/vexq_export.h"

class QObject;
class QStringList;

// Connects by signature, as written with SIGNAL() and SLOT(). A connection that fails is an internal error whose text
// tells which side is at fault and, unless `file` is null, where the call was made.
VEXQ_EXPORT void vexq_safe_connect(const QObject* sender, const char* signal, const QObject* receiver,
                                   const char* method, Qt::ConnectionType type = Qt::AutoConnection,
                                   const char* file = "", int line = 0);

// The text in the local 8-bit encoding, up to its first zero character.
VEXQ_EXPORT std::string vexq_qstring_to_stl_string(const QString& text);

// Orders the cells of a column; negative when `a` comes first. Two numbers, such as "1,000" and "-2.5e3", compare by
// value, anything else as gen_signed_lexcmp has it ("file9" before "file10"). Any thread.
VEXQ_EXPORT int vexq_string_cmp(const QString& a, const QString& b);

// Sorts texts into the order of vexq_string_cmp, reading each of them once: far faster than a sort that calls it for
// every comparison, and with the same result as std::stable_sort by it. Texts that compare equal keep their order.
// Any thread.
VEXQ_EXPORT void vexq_string_sort(std::span<QString> texts);
VEXQ_EXPORT void vexq_string_sort(QStringList& texts);
