#include "jiv/vexq/crash/internal/vexq_crash_reporter_form.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "jiv/vexq/crash/internal/vexq_crash_widgets.h"
#include "jiv/vexq/crash/internal/vexq_report_addresses.h"
#include "jiv/vexq/icons/vexq_icons.h"
#include "jiv/vexq/internal/vexq_named.h"
#include "jiv/vexq/widgets/vexq_text_edit_with_placeholder.h"

namespace {

constexpr char FORM_NAME[] = "crash_reporter_dlg";
constexpr char COMMENT_HINT[] = "What happened? (optional)";
constexpr QSize SMALLEST_SIZE(290, 300);
constexpr int GAP_AROUND_LINE = 4;

QString translated(const char* text) {
    return QCoreApplication::translate(FORM_NAME, text);
}

QLabel* create_link(const QString& target, const char* text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(QString("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), translated(text)));
    return label;
}

QFrame* create_line(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameStyle(static_cast<int>(QFrame::HLine) | QFrame::Sunken);
    return line;
}

}  // namespace

VEXQ_CRASH_REPORTER_FORM::VEXQ_CRASH_REPORTER_FORM(QDialog* dialog)
    : m_icon(vexq_named("m_icon", vexq_create_critical_icon(dialog))),
      m_description(
          vexq_named("m_description",
                     new QLabel(translated("<b>Sorry!</b> <br>The Brenvox software quit unexpectedly."), dialog))),
      m_comment_desc(vexq_named(
          "m_comment_desc", new QLabel(translated("Help us fix the problem by telling us what happened:"), dialog))),
      m_comment(vexq_named("m_comment", new VEXQ_TEXT_EDIT_WITH_PLACEHOLDER(dialog))),
      m_search_web(vexq_named("m_search_web", create_link("on_search_web", "Search for a solution", dialog))),
      m_service_request(
          vexq_named("m_service_request", create_link("on_service_request", "Submit a service request", dialog))),
      m_new_quellbug(vexq_named("m_new_quellbug", create_link("on_new_quellbug_case", "New Zentrak article", dialog))),
      m_send_email(vexq_named("m_send_email", create_link("on_send_email", "Email report", dialog))),
      m_preview_report(vexq_named("m_preview_report", new QPushButton(translated("   &Preview Report...   "), dialog))),
      m_privacy_policy(
          vexq_named("m_privacy_policy", create_link(vexq_get_privacy_policy_address(), "Privacy policy", dialog))),
      m_cancel(vexq_named("m_cancel", new QPushButton(translated("&Cancel"), dialog))) {
    dialog->setObjectName(FORM_NAME);
    dialog->setWindowTitle(translated("Brenvox Problem Report"));
    dialog->setWindowIcon(vexq_get_icon(VEXQ_BRENVOX_ICON));
    dialog->setModal(true);
    dialog->setMinimumSize(SMALLEST_SIZE);

    m_comment->setFocusPolicy(Qt::WheelFocus);
    m_comment->setTabChangesFocus(true);
    m_comment->set_placeholder_text(COMMENT_HINT);
    lay_out(dialog);
}

bool VEXQ_CRASH_REPORTER_FORM::comment_is_untouched() const {
    // While it has the focus, an untouched box is empty.
    const QString text = m_comment->toPlainText();
    return text.isEmpty() || text == COMMENT_HINT;
}

void VEXQ_CRASH_REPORTER_FORM::lay_out(QDialog* dialog) const {
    auto* apology = new QHBoxLayout;
    apology->addWidget(m_icon);
    apology->addWidget(m_description);
    apology->addStretch();

    auto* links = new QVBoxLayout;
    for (QLabel* link : {m_search_web, m_service_request, m_new_quellbug, m_send_email}) {
        links->addWidget(link);
    }
    auto* actions = new QHBoxLayout;
    actions->addLayout(links, 1);
    actions->addWidget(m_preview_report, 0, Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_privacy_policy);
    bottom->addStretch();
    bottom->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(apology);
    layout->addSpacing(GAP_AROUND_LINE);
    layout->addWidget(vexq_named("line", create_line(dialog)));
    layout->addSpacing(GAP_AROUND_LINE);
    layout->addWidget(m_comment_desc);
    layout->addWidget(m_comment, 1);
    layout->addLayout(actions);
    layout->addLayout(bottom);
}
