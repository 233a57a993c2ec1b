#include "jiv/rizi/internal/rizi_ini_text.h"

#include <QDataStream>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

// The escapes follow the ones QSettings itself writes, since QSettings reads the file.

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

bool is_plain_name_character(char16_t ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' ||
           ch == '.';
}

// A name part: '/' becomes '\', and what is not plain "%XX" or "%UXXXX".
void append_escaped_name(const QString& name, QByteArray& out) {
    for (const QChar c : name) {
        const char16_t ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if (is_plain_name_character(ch)) {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += HEX_DIGITS[ch / 16];
            out += HEX_DIGITS[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += HEX_DIGITS[(ch >> shift) & 0xF];
            }
        }
    }
}

bool is_hex_digit(char16_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

QByteArray hex_escape(char16_t ch) {
    return "\\x" + QByteArray::number(ch, 16);
}

// A hexadecimal escape takes every hex digit after it, so a digit that follows one is escaped as well.
void append_escaped_text(const QString& text, QByteArray& out) {
    const int start = out.size();
    bool needs_quotes = false;
    bool escape_hex_digit = false;
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        needs_quotes = needs_quotes || ch == ';' || ch == ',' || ch == '=';
        if (escape_hex_digit && is_hex_digit(ch)) {
            out += hex_escape(ch);
            continue;
        }
        escape_hex_digit = false;
        switch (ch) {
            case '\0':
                out += "\\0";
                escape_hex_digit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += static_cast<char>(ch);
                break;
            default:
                if (ch <= 0x1F || ch >= 0x7F) {
                    out += hex_escape(ch);
                    escape_hex_digit = true;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    // Unquoted, the reader would drop the blanks at either end and split at the separators.
    if (needs_quotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// Byte for character; fromLatin1(QByteArray) would stop at the first zero.
QString bytes_as_text(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

QString value_text(const QVariant& value) {
    switch (value.userType()) {
        case QMetaType::UnknownType:
            return "@Invalid()";
        case QMetaType::QByteArray:
            return "@ByteArray(" + bytes_as_text(value.toByteArray()) + ')';
        case QMetaType::QString:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Bool:
        case QMetaType::Double: {
            const QString text = value.toString();
            if (text.contains(QChar::Null)) {
                return "@String(" + text + ')';
            }
            return text.startsWith('@') ? '@' + text : text;
        }
        case QMetaType::QRect: {
            const QRect r = value.toRect();
            return QString("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        case QMetaType::QSize: {
            const QSize s = value.toSize();
            return QString("@Size(%1 %2)").arg(s.width()).arg(s.height());
        }
        case QMetaType::QPoint: {
            const QPoint p = value.toPoint();
            return QString("@Point(%1 %2)").arg(p.x()).arg(p.y());
        }
        default: {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
            return "@Variant(" + bytes_as_text(bytes) + ')';
        }
    }
}

void append_value(const QVariant& value, QByteArray& out) {
    const bool is_list = value.userType() == QMetaType::QStringList ||
                         (value.userType() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!is_list) {
        append_escaped_text(value_text(value), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        out += "@Invalid()";  // what an empty list reads back as
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0) {
            out += ", ";
        }
        append_escaped_text(value_text(items[i]), out);
    }
}

QByteArray section_line(const QString& section) {
    QByteArray name;
    append_escaped_name(section, name);
    if (name.isEmpty()) {
        return "[General]\n";  // the values at the root
    }
    if (name.compare("general", Qt::CaseInsensitive) == 0) {
        // A group of that name must not read as the root; an escaped first letter keeps its case.
        name = name == "General" ? "%General" : '%' + QByteArray::number(name[0], 16).toUpper() + name.mid(1);
    }
    return '[' + name + "]\n";
}

}  // namespace

QByteArray rizi_ini_text(const RIZI_VALUES& values) {
    QMap<QString, RIZI_VALUES> sections;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        const int slash = entry.key().indexOf('/');
        const QString section = slash < 0 ? QString() : entry.key().left(slash);
        sections[section].insert(entry.key().mid(slash + 1), entry.value());
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!text.isEmpty()) {
            text += '\n';
        }
        text += section_line(section.key());
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            append_escaped_name(entry.key(), text);
            text += '=';
            append_value(entry.value(), text);
            text += '\n';
        }
    }
    return text;
}
