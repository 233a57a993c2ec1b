#include "jiv/rizi/internal/rizi_ini_text.h"

#include <QDataStream>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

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
        case QMetaType::Double:
        case QMetaType::QKeySequence: {  // as its portable text, which converts back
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
            // A date and time keeps its offset or zone only in the newer stream form, which QSettings takes for it
            // alone.
            const bool is_date_time = value.userType() == QMetaType::QDateTime;
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(is_date_time ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
            return (is_date_time ? "@DateTime(" : "@Variant(") + bytes_as_text(bytes) + ')';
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

QByteArray rizi_ini_text(const RIZI_VALUES& values, const RIZI_STORED_TEXTS& stored, RIZI_STORED_TEXTS* written) {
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
            const QString full_name = section.key().isEmpty() ? entry.key() : section.key() + '/' + entry.key();
            const int value_start = text.size();
            if (const auto kept = stored.constFind(full_name); kept != stored.cend()) {
                text += *kept;
            } else {
                append_value(entry.value(), text);
            }
            if (written != nullptr) {
                written->insert(full_name, text.mid(value_start));
            }
            text += '\n';
        }
    }
    return text;
}

namespace {

int hex_value(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
}

// A name part as the reader takes it: '\' separates groups, "%XX" and "%UXXXX" are characters.
QString unescaped_name(const QByteArray& escaped) {
    QString name;
    for (int i = 0; i < escaped.size(); ++i) {
        const char ch = escaped[i];
        if (ch == '\\') {
            name += '/';
            continue;
        }
        const int digits = i + 1 < escaped.size() && escaped[i + 1] == 'U' ? 4 : 2;
        const int first = i + 1 + (digits == 4 ? 1 : 0);
        int code = ch == '%' && first + digits <= escaped.size() ? 0 : -1;
        for (int d = 0; code >= 0 && d < digits; ++d) {
            const int digit = hex_value(escaped[first + d]);
            code = digit < 0 ? -1 : code * 16 + digit;
        }
        if (code < 0) {
            name += QChar(static_cast<unsigned char>(ch));
        } else {
            name += QChar(static_cast<char16_t>(code));
            i = first + digits - 1;
        }
    }
    return name;
}

bool is_line_end(char ch) {
    return ch == '\n' || ch == '\r';
}

// One line of the file as the reader takes it: a backslash takes the character after it (a line end too, with the
// other line-end character after it), a line end inside quotes goes on to the next line, and a ';' outside quotes ends
// the line and begins a comment that runs to the end of the line in the file.
struct INI_LINE {
    int end = 0;             // of the comment too
    int text_end = 0;        // where the reader's line ends
    int equals = -1;         // the first '=' outside quotes, or -1
    bool continued = false;  // over a line end, or would be once a line follows
};

INI_LINE line_at(const QByteArray& file, int start) {
    INI_LINE line;
    bool quoted = false;
    int end = start;
    for (; end < file.size(); ++end) {
        const char ch = file[end];
        if (is_line_end(ch)) {
            if (!quoted) {
                break;
            }
            line.continued = true;
        } else if (ch == '=') {
            line.equals = line.equals < 0 && !quoted ? end : line.equals;
        } else if (ch == '\\') {
            // At the end of the file, it would take the line end that a save writes after it.
            if (end + 1 == file.size() || is_line_end(file[++end])) {
                line.continued = true;
                if (end + 1 < file.size() && is_line_end(file[end + 1]) && file[end + 1] != file[end]) {
                    ++end;
                }
            }
        } else if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ';' && !quoted) {
            break;
        }
    }
    line.text_end = end;
    line.continued |= quoted;  // at the end of the file: the quotes would go on over the line end of a save
    while (end < file.size() && !is_line_end(file[end])) {
        ++end;
    }
    line.end = end;
    return line;
}

}  // namespace

RIZI_STORED_TEXTS rizi_stored_texts(const QByteArray& file, const RIZI_VALUES& values) {
    RIZI_STORED_TEXTS texts;
    QMap<QString, int> times_named;
    // None while the section's name cannot be told for certain: its values are then left out.
    std::optional<QString> section = QString();
    for (int start = 0; start < file.size();) {
        const char first = file[start];
        if (first == ' ' || first == '\t' || is_line_end(first)) {
            ++start;
            continue;
        }
        const INI_LINE read = line_at(file, start);
        const QByteArray line = file.mid(start, read.end - start);
        const QByteArray text = file.mid(start, read.text_end - start);
        const int equals = read.equals - start;
        const bool continued = read.continued;
        start = read.end;
        if (first == ';') {
            continue;
        }
        if (first == '[') {
            const int close = text.indexOf(']');
            const QByteArray name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
            if (continued) {
                section.reset();
            } else if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section = QString();
            } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
                section = QString::fromLatin1(name.mid(1));  // the group of values named "General/..."
            } else {
                section = unescaped_name(name);
            }
            continue;
        }
        if (equals < 0 || !section) {
            continue;
        }
        int key_end = equals;
        while (key_end > 0 && (line[key_end - 1] == ' ' || line[key_end - 1] == '\t')) {
            --key_end;
        }
        const QString key = unescaped_name(line.left(key_end));
        const QString full_name =
            (section->isEmpty() ? key : *section + '/' + key).split('/', Qt::SkipEmptyParts).join('/');
        if (++times_named[full_name] == 1 && !continued && values.contains(full_name)) {
            texts.insert(full_name, line.mid(equals + 1));
        } else {
            texts.remove(full_name);
        }
    }
    return texts;
}
