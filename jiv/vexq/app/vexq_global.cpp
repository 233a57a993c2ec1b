#include "jiv/vexq/app/vexq_global.h"

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <vector>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/internal/vexq_text_key.h"

namespace {

QString describe_null_pointers(const QObject* sender, const QObject* receiver) {
    if (sender == nullptr && receiver == nullptr) {
        return "Error connecting SIGNALS: The sender and the receiver pointers are NULL!";
    }
    return sender == nullptr ? "Error connecting SIGNALS: The sender pointer is NULL!"
                             : "Error connecting SIGNALS: The receiver pointer is NULL!";
}

QString describe_signature(const char* kind, const QMetaObject& type, int index) {
    return QString("\n\t%1 signature is %2 and maps to %3::%4")
        .arg(kind, index >= 0 ? "valid" : "invalid", type.className(), type.method(index).methodSignature());
}

QString describe_mismatch(const QMetaObject& sender, const char* signal, const QMetaObject& receiver,
                          const char* method) {
    // Both begin with the digit that tells a signal from a slot.
    const QByteArray normal_signal = QMetaObject::normalizedSignature(signal);
    const QByteArray normal_method = QMetaObject::normalizedSignature(method);
    const bool arguments_fit = normal_signal.contains('(') && normal_method.contains('(') &&
                               QMetaObject::checkConnectArgs(normal_signal, normal_method);
    return QString("Error connecting SIGNAL %1::%2 to SLOT %3::%4")
               .arg(sender.className(), signal, receiver.className(), method) +
           QString("\n\tQMetaObject::checkConnectArgs() returns %1").arg(arguments_fit ? "true" : "false") +
           describe_signature("SIGNAL", sender, sender.indexOfSignal(normal_signal.mid(1))) +
           describe_signature("SLOT", receiver, receiver.indexOfSlot(normal_method.mid(1))) + '\n';
}

// Qt refuses a unique connection that exists, which is what the flag is for: repeating the call does no harm. Whether
// that was the reason shows when the same connection can be made without the flag; it is undone at once.
bool is_connected_already(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                          Qt::ConnectionType type) {
    if ((type & Qt::UniqueConnection) == 0 || sender == nullptr || receiver == nullptr) {
        return false;
    }
    const auto plain_type = static_cast<Qt::ConnectionType>(type & ~Qt::UniqueConnection);
    const QMetaObject::Connection duplicate = QObject::connect(sender, signal, receiver, method, plain_type);
    return duplicate && QObject::disconnect(duplicate);
}

// A text as the sort moves it.
struct SORT_ENTRY {
    double value;
    size_t position;  // in the texts to sort, and in their keys
    bool is_number;
};

}  // namespace

void vexq_safe_connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                       Qt::ConnectionType type, const char* file, int line) {
    if (QObject::connect(sender, signal, receiver, method, type) ||
        is_connected_already(sender, signal, receiver, method, type)) {
        return;
    }
    QString text = sender != nullptr && receiver != nullptr
                       ? describe_mismatch(*sender->metaObject(), signal, *receiver->metaObject(), method)
                       : describe_null_pointers(sender, receiver);
    if (file != nullptr) {
        text = text.trimmed() + QString("\n\tConnect location: %1: %2\n").arg(file, QString::number(line));
    }
    VEXQ_FAIL(qPrintable(text));
}

std::string vexq_qstring_to_stl_string(const QString& text) {
    return text.toLocal8Bit().constData();
}

int vexq_string_cmp(const QString& a, const QString& b) {
    return VEXQ_TEXT_KEY(a).compare(VEXQ_TEXT_KEY(b));
}

void vexq_string_sort(std::span<QString> texts) {
    // The texts wait in their keys, which stay where they are; the sort moves small entries, which carry the value of a
    // number with them.
    std::vector<VEXQ_TEXT_KEY> keys;
    std::vector<SORT_ENTRY> entries;
    keys.reserve(texts.size());
    entries.reserve(texts.size());
    for (size_t position = 0; position < texts.size(); ++position) {
        const std::optional<double>& number = keys.emplace_back(std::move(texts[position])).number();
        entries.push_back({number.value_or(0), position, number.has_value()});
    }
    std::ranges::stable_sort(entries, [&](const SORT_ENTRY& a, const SORT_ENTRY& b) {
        if (a.is_number && b.is_number) {
            return vexq_number_cmp(a.value, b.value) < 0;
        }
        return keys[a.position].compare(keys[b.position]) < 0;
    });

    for (size_t position = 0; position < texts.size(); ++position) {
        texts[position] = keys[entries[position].position].take_text();
    }
}

void vexq_string_sort(QStringList& texts) {
    std::vector<QString> sorted(std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    vexq_string_sort(std::span<QString>(sorted));
    std::ranges::move(sorted, texts.begin());
}
