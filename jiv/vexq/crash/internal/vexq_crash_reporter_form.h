#pragma once

class QDialog;
class QLabel;
class QPushButton;
class VEXQ_TEXT_EDIT_WITH_PLACEHOLDER;

// Builds the widgets of the crash reporter, which the dialog owns. Each member's name is its widget's object name.
struct VEXQ_CRASH_REPORTER_FORM {
    explicit VEXQ_CRASH_REPORTER_FORM(QDialog* dialog);

    // True until the user has written something.
    bool comment_is_untouched() const;

    QLabel* m_icon;
    QLabel* m_description;
    QLabel* m_comment_desc;
    VEXQ_TEXT_EDIT_WITH_PLACEHOLDER* m_comment;
    QLabel* m_search_web;
    QLabel* m_service_request;
    QLabel* m_new_quellbug;
    QLabel* m_send_email;
    QPushButton* m_preview_report;
    QLabel* m_privacy_policy;
    QPushButton* m_cancel;

private:
    void lay_out(QDialog* dialog) const;
};
