#include "jiv/vexq/crash/vexq_ie_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/crash/internal/vexq_crash_widgets.h"
#include "jiv/vexq/crash/internal/vexq_report_addresses.h"
#include "jiv/vexq/internal/vexq_web_page.h"

VEXQ_IE_DLG::VEXQ_IE_DLG(bool ok_only, const QString& text)
    : m_text_view(vexq_set_up_report_window(*this, "Brenvox Internal Error")) {
    m_text_view->setPlainText(text);

    auto* buttons = new QHBoxLayout;
    const auto add_button = [&](const char* label, void (VEXQ_IE_DLG::*slot)()) {
        auto* button = new QPushButton(label, this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    add_button(ok_only ? "&OK" : "&Yes", &QDialog::accept);
    add_button("&No", &QDialog::reject)->setHidden(ok_only);
    add_button("&Copy", &VEXQ_IE_DLG::on_copy);
    add_button("&Service Request", &VEXQ_IE_DLG::on_service_request);
    add_button("New &Zentrak Article", &VEXQ_IE_DLG::on_new_quellbug_case);

    auto* grid = new QGridLayout(this);
    grid->addWidget(vexq_create_critical_icon(this), 0, 0, Qt::AlignTop);
    grid->addWidget(m_text_view, 0, 1);
    grid->addLayout(buttons, 1, 1, Qt::AlignHCenter);
}

void VEXQ_IE_DLG::on_copy() {
    vexq_copy_all(*m_text_view);
}

void VEXQ_IE_DLG::on_service_request() {
    vexq_open_web_page(VEXQ_SERVICE_REQUEST_PAGE);
}

void VEXQ_IE_DLG::on_new_quellbug_case() {
    vexq_open_url(vexq_qstring_to_stl_string(vexq_get_new_report_address()));
}
