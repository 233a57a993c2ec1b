#include "jiv/vexq/app/vexq_global.h"

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/gen/text/gen_lexcmp.h"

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

// Recognises [-+]?[0-9]*(,[0-9]+)*\.?[0-9]+([eE][-+]?[0-9]+)? by hand, as it runs inside sorts.
class NUMBER_SCANNER {
public:
    explicit NUMBER_SCANNER(QStringView text) : m_rest(text) {}

    bool is_number() {
        skip_either('-', '+');
        qsizetype last_digits = skip_digits();
        qsizetype needed = 1;
        while (skip(',')) {
            last_digits = skip_digits();
            if (last_digits == 0) {
                return false;
            }
            needed = 2;  // one for the group, and the one with which every number ends
        }
        if (skip('.') ? skip_digits() == 0 : last_digits < needed) {
            return false;
        }
        if (skip_either('e', 'E')) {
            skip_either('-', '+');
            return skip_digits() > 0 && m_rest.empty();
        }
        return m_rest.empty();
    }

private:
    bool skip(char character) {
        const bool found = m_rest.startsWith(QLatin1Char(character));
        m_rest = m_rest.mid(found ? 1 : 0);
        return found;
    }

    bool skip_either(char first, char second) { return skip(first) || skip(second); }

    qsizetype skip_digits() {
        qsizetype count = 0;
        while (count < m_rest.size() && m_rest[count] >= u'0' && m_rest[count] <= u'9') {
            ++count;
        }
        m_rest = m_rest.mid(count);
        return count;
    }

    QStringView m_rest;
};

std::optional<double> number_in(const QString& text) {
    if (!NUMBER_SCANNER(text).is_number()) {
        return std::nullopt;
    }
    bool converted = false;
    const double value =
        text.contains(',') ? QString(text).remove(',').toDouble(&converted) : text.toDouble(&converted);
    return converted ? std::optional(value) : std::nullopt;
}

// Equal texts have equal values, so comparing the values alone gives the same answer.
int compare_numbers(double a, double b) {
    return (a > b) - (a < b);
}

// A text as the sort reads it, once.
struct SORT_ENTRY {
    double value;
    size_t position;  // in the texts to sort, and in their 8-bit forms
    bool is_number;
};

}  // namespace

void vexq_safe_connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                       Qt::ConnectionType type, const char* file, int line) {
    if (QObject::connect(sender, signal, receiver, method, type)) {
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
    if (const std::optional<double> first = number_in(a)) {
        if (const std::optional<double> second = number_in(b)) {
            return compare_numbers(*first, *second);
        }
    }
    return gen_signed_lexcmp(vexq_qstring_to_stl_string(a), vexq_qstring_to_stl_string(b));
}

void vexq_string_sort(std::span<QString> texts) {
    std::vector<SORT_ENTRY> entries;
    entries.reserve(texts.size());
    bool are_all_numbers = true;
    for (size_t position = 0; position < texts.size(); ++position) {
        const std::optional<double> number = number_in(texts[position]);
        entries.push_back({number.value_or(0), position, number.has_value()});
        are_all_numbers = are_all_numbers && number.has_value();
    }
    // Only a text that is not a number makes the 8-bit forms count.
    std::vector<std::string> local_texts;
    if (!are_all_numbers) {
        local_texts.reserve(texts.size());
        std::ranges::transform(texts, std::back_inserter(local_texts), vexq_qstring_to_stl_string);
    }
    std::ranges::stable_sort(entries, [&](const SORT_ENTRY& a, const SORT_ENTRY& b) {
        if (a.is_number && b.is_number) {
            return compare_numbers(a.value, b.value) < 0;
        }
        return gen_signed_lexcmp(local_texts[a.position], local_texts[b.position]) < 0;
    });

    std::vector<QString> sorted;
    sorted.reserve(texts.size());
    for (const SORT_ENTRY& entry : entries) {
        sorted.push_back(std::move(texts[entry.position]));
    }
    std::ranges::move(sorted, texts.begin());
}

void vexq_string_sort(QStringList& texts) {
    std::vector<QString> sorted(texts.begin(), texts.end());
    vexq_string_sort(std::span<QString>(sorted));
    std::ranges::copy(sorted, texts.begin());
}
