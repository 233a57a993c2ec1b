#pragma once

#include <memory>

#include "jiv/vexq/dialog/vexq_dialog.h"

class MSG_CRASH_REPORT_MANAGER;
struct VEXQ_CRASH_REPORTER_FORM;

// Shown after an internal error or a crash, before the process ends. The user can describe what happened, preview the
// problem report and pass it on. The report's facts come from MSG_CRASH_REPORT_MANAGER.
class VEXQ_EXPORT VEXQ_CRASH_REPORTER_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    enum VEXQ_CRASH_REPORT_TYPE : int {
        VEXQ_CRASH_REPORT_EMAIL,        // plain text with framed headings
        VEXQ_CRASH_REPORT_PREVIEW,      // HTML
        VEXQ_CRASH_REPORT_BUG_TRACKER,  // plain text
    };

    explicit VEXQ_CRASH_REPORTER_DLG(const QString& error_text = {});
    ~VEXQ_CRASH_REPORTER_DLG() override;

protected Q_SLOTS:
    // Hands the comment to the manager and accepts. No widget of this dialog is connected to it.
    void send_report();
    // Switches the crash report off, deletes that of a child process, and rejects.
    void cancel_report();
    void preview_report();

    // The links. Each ignores the target that it is given.
    void search_web(const QString& link);
    void service_request(const QString& link);
    void privacy_policy(const QString& link);
    void new_quellbug_case(const QString& link);
    void send_email(const QString& link);

private:
    void create_report_content(QString& out, VEXQ_CRASH_REPORT_TYPE type) const;
    void create_email_content(QString& out) const;
    void create_quellbug_content(QString& out) const;
    void get_first_line_of_error(QString& out) const;
    QString comment_or(const QString& untouched) const;

    std::unique_ptr<VEXQ_CRASH_REPORTER_FORM> m_ui;
    QString m_error_text;
    MSG_CRASH_REPORT_MANAGER* m_manager;
};
