#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"

class QTextEdit;

// Shows the plain text of an internal error, with buttons to copy it and to report it.
class VEXQ_EXPORT VEXQ_IE_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    // Without ok_only the dialog is a question, which Yes accepts and No rejects.
    explicit VEXQ_IE_DLG(bool ok_only = true, const QString& text = {});

protected Q_SLOTS:
    // Copies the whole text, whatever was selected.
    void on_copy();
    void on_service_request();
    void on_new_quellbug_case();

private:
    QTextEdit* m_text_view;
};
