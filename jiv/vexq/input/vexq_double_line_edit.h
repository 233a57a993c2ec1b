#pragma once

#include <QDoubleValidator>
#include <QLineEdit>

#include "jiv/vexq/vexq_export.h"

// Refuses every keystroke that would not leave a number within the range and the decimals. A partial number gets no
// grace: with a range of 5 to 10, the "1" of "10" is refused. Numbers are read in the validator's locale.
class VEXQ_EXPORT VEXQ_DOUBLE_VALIDATOR : public QDoubleValidator {
    Q_OBJECT

public:
    explicit VEXQ_DOUBLE_VALIDATOR(QObject* parent = nullptr);
    VEXQ_DOUBLE_VALIDATOR(double bottom, double top, int decimals, QObject* parent = nullptr);

    State validate(QString& text, int& position) const override;
};

// A line edit that empties itself when it loses the focus with a text that its validator does not accept. The owner
// installs the validator.
class VEXQ_EXPORT VEXQ_DOUBLE_LINE_EDIT : public QLineEdit {
    Q_OBJECT

public:
    explicit VEXQ_DOUBLE_LINE_EDIT(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
