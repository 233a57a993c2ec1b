#include "jiv/vexq/input/vexq_hex_edit.h"

#include <algorithm>

#include "jiv/vexq/internal/vexq_check.h"

namespace {

constexpr QLatin1String PREFIX("0x", 2);
constexpr int BASE = 16;

bool are_hex_digits(const QString& digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar digit) { return QLatin1String("0123456789ABCDEFabcdef").contains(digit); });
}

void check_prefix(const QString& text) {
    VEXQ_CHECK_TEXT(text.isEmpty() || text.startsWith(PREFIX), "Invalid Hex Validation");
}

}  // namespace

VEXQ_HEX_VALIDATOR::VEXQ_HEX_VALIDATOR(int hex_size, QObject* parent) : QValidator(parent), m_hex_size(hex_size) {}

QValidator::State VEXQ_HEX_VALIDATOR::validate(QString& text, int& position) const {
    if (text == PREFIX) {  // the last digit has been deleted
        text.clear();
        position = 0;
    }
    if (text.isEmpty()) {
        return Acceptable;
    }
    const bool has_prefix = text.startsWith(PREFIX);
    const QString digits = has_prefix ? text.mid(PREFIX.size()) : text;
    if ((m_hex_size > 0 && digits.size() > m_hex_size) || !are_hex_digits(digits)) {
        return Invalid;
    }
    text = PREFIX + digits.toUpper();
    if (!has_prefix) {
        position += PREFIX.size();  // so that the cursor stays after what was typed or pasted
    }
    return Acceptable;
}

VEXQ_HEX_EDIT::VEXQ_HEX_EDIT(QWidget* parent, int hex_size)
    : QLineEdit(parent), m_hex_size(hex_size), m_validator(new VEXQ_HEX_VALIDATOR(hex_size, this)) {
    setValidator(m_validator);
    connect(this, &QLineEdit::textChanged, this, &VEXQ_HEX_EDIT::on_set_cursor);
}

VEXQ_HEX_EDIT::VEXQ_HEX_EDIT(int hex_size, QWidget* parent) : VEXQ_HEX_EDIT(parent, hex_size) {}

void VEXQ_HEX_EDIT::set_hex_size(int hex_size) {
    m_hex_size = hex_size;
    m_validator->set_hex_size(hex_size);
}

void VEXQ_HEX_EDIT::setText(const QString& text) {
    QString normalised = text;
    int position = 0;
    if (m_validator->validate(normalised, position) == QValidator::Acceptable) {
        QLineEdit::setText(normalised);
        setCursorPosition(normalised.size());
    }
}

void VEXQ_HEX_EDIT::set_value(unsigned value) {
    setText(PREFIX + QString::number(value, BASE).right(std::max(m_hex_size, 0)));
}

QString VEXQ_HEX_EDIT::get_hex_string() const {
    check_prefix(text());
    const QString digits = text().mid(PREFIX.size());
    const bool valid = are_hex_digits(digits);
    VEXQ_CHECK(valid);
    return digits.toUpper();
}

unsigned VEXQ_HEX_EDIT::get_hex_uint() const {
    if (m_hex_size < 1 || m_hex_size > UINT_HEX_SIZE) {
        return 0;
    }
    const QString digits = get_hex_string();
    if (digits.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const unsigned value = digits.toUInt(&ok, BASE);
    VEXQ_CHECK(ok);
    return value;
}

int VEXQ_HEX_EDIT::get_hex_int() const {
    return static_cast<int>(get_hex_uint());
}

// The prefix that the validator puts before a first digit would otherwise leave the cursor inside it.
void VEXQ_HEX_EDIT::on_set_cursor(const QString& text) {
    check_prefix(text);
    if (text.size() == PREFIX.size() + 1) {
        setCursorPosition(text.size());
    }
}
