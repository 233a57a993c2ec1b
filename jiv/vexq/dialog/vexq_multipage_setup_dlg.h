#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"

class QSpinBox;

// Asks on how many pages, 1 to 20 in each direction, a drawing is to be printed.
class VEXQ_EXPORT VEXQ_MULTIPAGE_SETUP_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    VEXQ_MULTIPAGE_SETUP_DLG(int pages_wide, int pages_tall, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int exec() override;

    // What the spin boxes show, also after Cancel.
    int get_page_wide() const;
    int get_page_tall() const;

private:
    QSpinBox* m_pages_wide;
    QSpinBox* m_pages_tall;
};
