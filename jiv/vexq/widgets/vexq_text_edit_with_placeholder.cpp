#include "jiv/vexq/widgets/vexq_text_edit_with_placeholder.h"

#include <utility>

VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::VEXQ_TEXT_EDIT_WITH_PLACEHOLDER(QWidget* parent) : QTextEdit(parent) {}

VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::~VEXQ_TEXT_EDIT_WITH_PLACEHOLDER() = default;

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::set_placeholder_text(QString text) {
    m_placeholder_text = std::move(text);
    show_hint_if_empty();
}

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::focusInEvent(QFocusEvent* event) {
    remove_hint();
    QTextEdit::focusInEvent(event);
}

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::insertFromMimeData(const QMimeData* source) {
    remove_hint();
    QTextEdit::insertFromMimeData(source);
}

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::remove_hint() {
    const QString text = toPlainText();
    if (!m_placeholder_text.isNull() && (text.isEmpty() || text == m_placeholder_text)) {
        clear();
        setCurrentCharFormat({});  // or the user would type in the hint's grey
    }
}

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::focusOutEvent(QFocusEvent* event) {
    show_hint_if_empty();
    QTextEdit::focusOutEvent(event);
}

void VEXQ_TEXT_EDIT_WITH_PLACEHOLDER::show_hint_if_empty() {
    if (m_placeholder_text.isNull() || !toPlainText().isEmpty()) {
        return;
    }
    setHtml(QString("<font color=\"#808080\">%1</font>").arg(m_placeholder_text.toHtmlEscaped()));
}
