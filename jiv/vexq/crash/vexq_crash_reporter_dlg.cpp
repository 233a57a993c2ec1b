#include "jiv/vexq/crash/vexq_crash_reporter_dlg.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/crash/internal/vexq_crash_reporter_form.h"
#include "jiv/vexq/crash/internal/vexq_report_addresses.h"
#include "jiv/vexq/crash/vexq_crash_details_dlg.h"
#include "jiv/vexq/internal/vexq_module.h"
#include "jiv/vexq/internal/vexq_web_page.h"
#include "jiv/vexq/widgets/vexq_text_edit_with_placeholder.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

namespace {

using enum VEXQ_CRASH_REPORTER_DLG::VEXQ_CRASH_REPORT_TYPE;

// The marks that make a report's form.
struct REPORT_STYLE {
    const char* block_start = "";
    const char* block_end = "";
    const char* heading_start = "";
    const char* heading_end = "";
    const char* label_start = "";
    const char* label_end = "";
    const char* line_break = "\n";

    QString heading(const QString& text) const { return heading_start + text + heading_end + line_break; }
    QString fact(const QString& label, const QString& value) const {
        return label_start + label + label_end + value + line_break;
    }
    QString paragraph(const QString& label, const QString& text) const { return fact(label, line_break + text); }
};

REPORT_STYLE style_of(VEXQ_CRASH_REPORTER_DLG::VEXQ_CRASH_REPORT_TYPE type) {
    switch (type) {
        case VEXQ_CRASH_REPORT_EMAIL:
            return {.heading_start = "==================", .heading_end = "=================="};
        case VEXQ_CRASH_REPORT_BUG_TRACKER:
            return {};
        default:
            return {"<pre>", "</pre>", "<b><u>", "</b></u>", "<b>", "</b>", "<br>"};
    }
}

QString html_escaped(const QString& text) {
    return text.toHtmlEscaped().replace('\'', "&apos;");
}

}  // namespace

VEXQ_CRASH_REPORTER_DLG::VEXQ_CRASH_REPORTER_DLG(const QString& error_text)
    : m_ui(std::make_unique<VEXQ_CRASH_REPORTER_FORM>(this)),
      m_error_text(error_text),
      m_manager(MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()) {
    if (!cfg_is_on("vexq_email_cr", false)) {
        m_ui->m_send_email->hide();
    }
    if (m_manager->get_crash_from_ipc()) {
        m_manager->build_json_object_from_crash_report();
    }

    connect(m_ui->m_cancel, &QPushButton::clicked, this, &VEXQ_CRASH_REPORTER_DLG::cancel_report);
    connect(m_ui->m_preview_report, &QPushButton::clicked, this, &VEXQ_CRASH_REPORTER_DLG::preview_report);
    connect(m_ui->m_search_web, &QLabel::linkActivated, this, &VEXQ_CRASH_REPORTER_DLG::search_web);
    connect(m_ui->m_service_request, &QLabel::linkActivated, this, &VEXQ_CRASH_REPORTER_DLG::service_request);
    connect(m_ui->m_privacy_policy, &QLabel::linkActivated, this, &VEXQ_CRASH_REPORTER_DLG::privacy_policy);
    connect(m_ui->m_new_quellbug, &QLabel::linkActivated, this, &VEXQ_CRASH_REPORTER_DLG::new_quellbug_case);
    connect(m_ui->m_send_email, &QLabel::linkActivated, this, &VEXQ_CRASH_REPORTER_DLG::send_email);
    resize(minimumSizeHint());
}

VEXQ_CRASH_REPORTER_DLG::~VEXQ_CRASH_REPORTER_DLG() = default;

// ---- Buttons and links ----

void VEXQ_CRASH_REPORTER_DLG::send_report() {
    const std::string comment = vexq_qstring_to_stl_string(comment_or("none"));
    if (m_manager->get_crash_from_ipc()) {
        m_manager->build_json_object_from_crash_report();
        m_manager->update_comment_and_send_crash_report(comment.c_str());
    } else {
        m_manager->set_crash_comment(comment.c_str());
        m_manager->set_crash_report_generation(true);
    }
    accept();
}

void VEXQ_CRASH_REPORTER_DLG::cancel_report() {
    m_manager->set_crash_report_generation(false);
    if (m_manager->get_crash_from_ipc()) {
        m_manager->remove_crash_report();
    }
    reject();
}

void VEXQ_CRASH_REPORTER_DLG::preview_report() {
    QString html;
    create_report_content(html, VEXQ_CRASH_REPORT_PREVIEW);
    VEXQ_CRASH_DETAILS_DLG("Brenvox Problem Report - Preview", html).exec();
}

void VEXQ_CRASH_REPORTER_DLG::search_web(const QString& /*link*/) {
    QString first_line;
    get_first_line_of_error(first_line);
    const VEXQ_MODULE module("sys_feldor.dll");
    module.function<void(QString, bool)>("feldor_dyn_launch_external_web_browser")(first_line, false);
}

void VEXQ_CRASH_REPORTER_DLG::service_request(const QString& /*link*/) {
    vexq_open_web_page(VEXQ_SERVICE_REQUEST_PAGE);
}

void VEXQ_CRASH_REPORTER_DLG::privacy_policy(const QString& /*link*/) {
    vexq_open_url(vexq_qstring_to_stl_string(vexq_get_privacy_policy_address()));
}

void VEXQ_CRASH_REPORTER_DLG::new_quellbug_case(const QString& /*link*/) {
    QString address;
    create_quellbug_content(address);
    vexq_open_encoded_url(vexq_qstring_to_stl_string(address));
}

void VEXQ_CRASH_REPORTER_DLG::send_email(const QString& /*link*/) {
    QString address;
    create_email_content(address);
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

// ---- The report ----

void VEXQ_CRASH_REPORTER_DLG::create_report_content(QString& out, VEXQ_CRASH_REPORT_TYPE type) const {
    const REPORT_STYLE style = style_of(type);
    const auto quoted = [type](const QString& text) {
        return type == VEXQ_CRASH_REPORT_PREVIEW ? html_escaped(text) : text;
    };

    out = style.block_start;
    out += style.heading("Problem Details");
    out += style.paragraph("Error:", quoted(m_error_text));
    out += style.line_break;
    out += style.fact("Executable: ", m_manager->get_executable());
    out += style.paragraph("Comment:", quoted(comment_or("None")));

    out += style.line_break + style.heading("System Information");
    out += style.fact("Platform: ", m_manager->get_platform());
    out += style.fact("OS name: ", m_manager->get_os_name());
    out += style.fact("OS version: ", m_manager->get_os_version());

    out += style.line_break + style.heading("Brenvox Information");
    out += style.fact("Address bits: ", m_manager->get_brenvox_bits());
    out += style.fact("Version: ", m_manager->get_brenvox_version());
    out += style.fact("Build: ", m_manager->get_brenvox_build());
    out += style.fact("Edition: ", m_manager->get_brenvox_edition());
    out += style.block_end;
}

void VEXQ_CRASH_REPORTER_DLG::create_email_content(QString& out) const {
    QString report;
    create_report_content(report, VEXQ_CRASH_REPORT_EMAIL);
    out = vexq_get_report_mail_address(report);
}

void VEXQ_CRASH_REPORTER_DLG::create_quellbug_content(QString& out) const {
    QString title;
    get_first_line_of_error(title);
    QString report;
    create_report_content(report, VEXQ_CRASH_REPORT_BUG_TRACKER);
    out = vexq_get_new_report_address(title, report);
}

void VEXQ_CRASH_REPORTER_DLG::get_first_line_of_error(QString& out) const {
    out = m_error_text.trimmed().section('\n', 0, 0);
}

QString VEXQ_CRASH_REPORTER_DLG::comment_or(const QString& untouched) const {
    return m_ui->comment_is_untouched() ? untouched : m_ui->m_comment->toPlainText();
}
