#pragma once

#include <QMap>
#include <QString>

// Maps the name of each row of a catalogue to its enumerator. The first row has the value 1.
template <class ENUM, class ROWS>
QMap<QString, ENUM> vexq_index_by_name(const ROWS& rows) {
    QMap<QString, ENUM> index;
    int value = 0;
    for (const auto& row : rows) {
        index.insert(QString::fromLatin1(row.name), static_cast<ENUM>(++value));
    }
    return index;
}
