#pragma once

#include <QLineEdit>
#include <QValidator>

#include "jiv/vexq/vexq_export.h"

// Accepts at most hex_size hexadecimal digits (0 or less: any number), and rewrites them as "0x" and upper case.
class VEXQ_EXPORT VEXQ_HEX_VALIDATOR : public QValidator {
public:
    explicit VEXQ_HEX_VALIDATOR(int hex_size, QObject* parent = nullptr);

    void set_hex_size(int hex_size) { m_hex_size = hex_size; }
    State validate(QString& text, int& position) const override;

private:
    int m_hex_size;
};

// A line edit that is empty or holds "0x" and upper-case digits. Any other text, forced in through QLineEdit's own
// functions, is an internal error.
class VEXQ_EXPORT VEXQ_HEX_EDIT : public QLineEdit {
    Q_OBJECT

public:
    // The digits of an unsigned value.
    static constexpr int UINT_HEX_SIZE = 8;

    explicit VEXQ_HEX_EDIT(QWidget* parent = nullptr, int hex_size = UINT_HEX_SIZE);
    explicit VEXQ_HEX_EDIT(int hex_size, QWidget* parent = nullptr);

    void set_hex_size(int hex_size);

    // Shows the low-order digits that fit, which for a hex size of 0 or less are none.
    void set_value(unsigned value);
    // The digits, without the prefix.
    QString get_hex_string() const;
    // 0 for an empty field, and for any text unless the hex size is 1 to 8.
    unsigned get_hex_uint() const;
    int get_hex_int() const;

public Q_SLOTS:
    // Ignores a text that the validator refuses.
    void setText(const QString& text);

private Q_SLOTS:
    void on_set_cursor(const QString& text);

private:
    int m_hex_size;
    VEXQ_HEX_VALIDATOR* m_validator;
};
