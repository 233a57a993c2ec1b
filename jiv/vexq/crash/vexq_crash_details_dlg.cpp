#include "jiv/vexq/crash/vexq_crash_details_dlg.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTextEdit>

#include "jiv/vexq/crash/internal/vexq_crash_widgets.h"

VEXQ_CRASH_DETAILS_DLG::VEXQ_CRASH_DETAILS_DLG(const QString& title, const QString& html)
    : m_text_view(vexq_set_up_report_window(*this, title)) {
    m_text_view->setHtml(html);

    auto* ok = new QPushButton("&OK", this);
    auto* copy = new QPushButton("&Copy", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(copy, &QPushButton::clicked, this, &VEXQ_CRASH_DETAILS_DLG::on_copy);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(copy);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_text_view, 0, 0);
    grid->addLayout(buttons, 1, 0, Qt::AlignRight);
}

void VEXQ_CRASH_DETAILS_DLG::on_copy() {
    vexq_copy_all(*m_text_view);
}
