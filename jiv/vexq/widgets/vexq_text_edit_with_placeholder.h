#pragma once

#include <QTextEdit>

// A text edit that shows a grey hint while it is empty and has no focus. For use inside the library.
//
// The hint is real content: an owner tells an untouched edit by comparing toPlainText() with the hint.
class VEXQ_TEXT_EDIT_WITH_PLACEHOLDER : public QTextEdit {
    Q_OBJECT

public:
    explicit VEXQ_TEXT_EDIT_WITH_PLACEHOLDER(QWidget* parent = nullptr);
    ~VEXQ_TEXT_EDIT_WITH_PLACEHOLDER() override;

    // One line of plain text. An empty edit shows it at once.
    void set_placeholder_text(QString text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // A paste, and a drop, which may come while the edit has no focus and shows its hint, replace the hint.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void show_hint_if_empty();
    void remove_hint();

    QString m_placeholder_text;  // null: there is no hint
};
