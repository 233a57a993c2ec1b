#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"

class QTextEdit;

// Shows an HTML text, read-only and unwrapped, with an OK and a Copy button.
class VEXQ_EXPORT VEXQ_CRASH_DETAILS_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    VEXQ_CRASH_DETAILS_DLG(const QString& title, const QString& html);

protected Q_SLOTS:
    // Copies the whole text, whatever was selected.
    void on_copy();

private:
    QTextEdit* m_text_view;
};
