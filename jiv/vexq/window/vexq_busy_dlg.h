#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"
#include "jiv/vexq/vexq_export.h"

// Asks the user to wait, with a box and the wait cursor, for as long as it lives. The constructor paints the box over
// the parent or else the main window, so the work that follows need not process events.
class VEXQ_EXPORT VEXQ_BUSY_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    explicit VEXQ_BUSY_DLG(const char* text = nullptr, const char* title = nullptr, QWidget* parent = nullptr);
    ~VEXQ_BUSY_DLG() override;

public Q_SLOTS:
    // Does nothing: Escape does not close the box.
    void reject() override;
};
