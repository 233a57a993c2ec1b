#include "jiv/vexq/file_dialog/internal/vexq_name_filter.h"

#include <QRegularExpression>
#include <algorithm>

QStringList vexq_get_filter_patterns(const QString& filter) {
    static const QRegularExpression named_filter(R"(^(.*)\(([a-zA-Z0-9_.*? +;#\-\[\]@\{\}/!<>\$%&=^~:\|]*)\)$)");

    const QRegularExpressionMatch match = named_filter.match(filter);
    QString list = match.hasMatch() ? match.captured(2) : filter;
    QStringList patterns = list.replace(';', ' ').split(' ', Qt::SkipEmptyParts);
    std::replace(patterns.begin(), patterns.end(), QString("*.*"), QString("*"));
    return patterns;
}

QString vexq_get_filter_extension(const QString& filter) {
    const QString opening = "(*.";
    const int position = filter.indexOf(opening);
    if (position <= 0) {
        return {};
    }
    QString extension = filter.mid(position + opening.size());
    for (const char end : {' ', ')'}) {
        if (const int length = extension.indexOf(end); length > 0) {
            extension.truncate(length);
        }
    }
    return extension.contains('*') || extension.contains('?') ? QString() : extension;
}
