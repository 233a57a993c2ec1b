#include "jiv/vexq/input/vexq_double_line_edit.h"

VEXQ_DOUBLE_VALIDATOR::VEXQ_DOUBLE_VALIDATOR(QObject* parent) : QDoubleValidator(parent) {
    setNotation(StandardNotation);
}

VEXQ_DOUBLE_VALIDATOR::VEXQ_DOUBLE_VALIDATOR(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent) {
    setNotation(StandardNotation);
}

QValidator::State VEXQ_DOUBLE_VALIDATOR::validate(QString& text, int& /*position*/) const {
    if (text.isEmpty()) {
        return Intermediate;
    }
    if (text.startsWith('-') ? bottom() >= 0 : top() < 0) {
        return Invalid;
    }
    if (text == "-" || text == "+") {
        return Intermediate;
    }
    const int point = text.indexOf(locale().decimalPoint());
    if (point >= 0 && text.size() - point - 1 > decimals()) {
        return Invalid;
    }
    bool is_number = false;
    const double value = locale().toDouble(text, &is_number);
    return is_number && value >= bottom() && value <= top() ? Acceptable : Invalid;
}

VEXQ_DOUBLE_LINE_EDIT::VEXQ_DOUBLE_LINE_EDIT(QWidget* parent) : QLineEdit(parent) {}

void VEXQ_DOUBLE_LINE_EDIT::focusOutEvent(QFocusEvent* event) {
    if (!hasAcceptableInput()) {
        clear();
    }
    QLineEdit::focusOutEvent(event);
}
