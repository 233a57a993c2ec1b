// The bytes of the framework's own transfer formats: records one after another, without count, header or version.
#pragma once

#include <QDataStream>
#include <QList>

#include "jiv/vexq/transfer/vexq_assignment.h"
#include "jiv/vexq/transfer/vexq_instance_name.h"

// Fixed, because programs of different builds read each other's payloads.
inline constexpr QDataStream::Version VEXQ_PAYLOAD_VERSION = QDataStream::Qt_5_15;

QDataStream& operator<<(QDataStream& stream, const VEXQ_INSTANCE_NAME& name);
QDataStream& operator>>(QDataStream& stream, VEXQ_INSTANCE_NAME& name);
QDataStream& operator<<(QDataStream& stream, const VEXQ_ASSIGNMENT& assignment);
QDataStream& operator>>(QDataStream& stream, VEXQ_ASSIGNMENT& assignment);

template <typename RECORD>
QByteArray vexq_write_payload(const QList<RECORD>& records) {
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream.setVersion(VEXQ_PAYLOAD_VERSION);
    for (const RECORD& record : records) {
        stream << record;
    }
    return payload;
}

// Any program may have written the payload. Reading stops before the first record that is cut short or damaged.
template <typename RECORD>
QList<RECORD> vexq_read_payload(const QByteArray& payload) {
    QList<RECORD> records;
    QDataStream stream(payload);
    stream.setVersion(VEXQ_PAYLOAD_VERSION);
    while (!stream.atEnd()) {
        RECORD record{};
        stream >> record;
        if (stream.status() != QDataStream::Ok) {
            break;
        }
        records.append(record);
    }
    return records;
}
