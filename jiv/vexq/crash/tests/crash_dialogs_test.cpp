#include <gmock/gmock.h>

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "jiv/vexq/crash/vexq_crash_reporter_dlg.h"
#include "jiv/vexq/crash/vexq_ie_dlg.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tests/url_catcher.h"
#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"

using namespace brenvox_testing;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr char REPORT_FILE[] = "cr_ie_info.json";

class CrashDialogs : public GUI_TEST {
protected:
    CrashDialogs() {
        cfg_set_value("vexq_bug_tracker_url", "https://bugs.test/new");
        cfg_set_value("vexq_service_request_url", "https://service.test/");
        m_manager.initialize_crash_report();
    }

    // Returns the address that the link opens.
    QString follow(const QDialog& dialog, const char* link) {
        Q_EMIT dialog.findChild<QLabel*>(link)->linkActivated("ignored");
        return m_browser.urls().value(m_browser.urls().size() - 1);
    }

    void write_report() { m_manager.write_internal_error_json_file("error", "file", "1", "stack", "VEXQ"); }

    MSG_CRASH_REPORT_MANAGER& m_manager = *MSG_CRASH_REPORT_MANAGER::get_crash_report_manager();
    URL_CATCHER m_browser;
};

// The value as Python reads it.
std::string query_value(const QString& url, const char* key) {
    const char* const script =
        "import sys, urllib.parse as p\n"
        "print(p.parse_qs(p.urlsplit(sys.argv[1]).query)[sys.argv[2]][0], end='')";
    return output_of({"python3", "-c", script, url.toStdString(), key});
}

QPushButton& button(const QWidget& dialog, const QString& text) {
    for (QPushButton* each : dialog.findChildren<QPushButton*>()) {
        if (each->text().contains(text)) {
            return *each;
        }
    }
    throw std::runtime_error("no button " + text.toStdString());
}

void write_comment(const QDialog& dialog, const QString& text) {
    dialog.findChild<QTextEdit*>("m_comment")->setPlainText(text);
}

TEST_F(CrashDialogs, TheBugTrackerGetsTitleAndDescriptionIntact) {
    const VEXQ_CRASH_REPORTER_DLG dialog("\n a+b & c #1 100% \"é\"\n\tsecond line");
    const QString url = follow(dialog, "m_new_quellbug");
    EXPECT_EQ(query_value(url, "bug.report_type"), "product_defect");
    EXPECT_EQ(query_value(url, "title"), "a+b & c #1 100% \"é\"");
    const std::string description = query_value(url, "description");
    EXPECT_THAT(description, StartsWith("Problem Details\nError:\n\n a+b & c #1 100% \"é\"\n\tsecond line\n\nExec"));
    EXPECT_THAT(description, HasSubstr("\nComment:\nNone\n\nSystem Information\nPlatform: "));
}

TEST_F(CrashDialogs, ALongAddressIsCutBetweenEscapes) {
    for (const char* shift : {"", "x", "xx"}) {
        const VEXQ_CRASH_REPORTER_DLG dialog(QString("title\n") + shift + QString(1000, '#'));
        const QString sent = follow(dialog, "m_new_quellbug").replace("%3CTEXT%20TRUNCATED%3E", "<TEXT TRUNCATED>");
        EXPECT_THAT(sent.size(), testing::AllOf(testing::Ge(1998), testing::Le(2000)));
        EXPECT_THAT(sent.toStdString(), testing::EndsWith("%23+<TEXT TRUNCATED>"));
    }
}

TEST_F(CrashDialogs, TheMailLinkNeedsItsSwitchAndCarriesTheWholeReport) {
    EXPECT_TRUE(VEXQ_CRASH_REPORTER_DLG().findChild<QLabel*>("m_send_email")->isHidden());
    cfg_set_on("vexq_email_cr");
    VEXQ_CRASH_REPORTER_DLG dialog("a+b & c #1");
    dialog.show();
    EXPECT_TRUE(dialog.findChild<QLabel*>("m_send_email")->isVisible());
    write_comment(dialog, "<I> clicked");

    const QString url = follow(dialog, "m_send_email");
    EXPECT_EQ(query_value(url, "subject"), "Brenvox Crash Report");
    const std::string body = query_value(url, "body");
    EXPECT_THAT(body, StartsWith("==================Problem Details==================\nError:\na+b & c #1\n"));
    EXPECT_THAT(body, HasSubstr("Comment:\n<I> clicked\n"));
    EXPECT_THAT(body, testing::EndsWith("\nEdition: " + std::string(m_manager.get_brenvox_edition()) + "\n"));
}

TEST_F(CrashDialogs, TheOtherLinksOpenTheirPages) {
    cfg_set_value("vexq_web_search_url", "https://search.test/?q=");
    cfg_set_value("vexq_privacy_policy_url", "https://privacy.test/");
    const VEXQ_CRASH_REPORTER_DLG dialog("a&b\nsecond");
    EXPECT_EQ(follow(dialog, "m_search_web"), "https://search.test/?q=a%26b");
    EXPECT_EQ(follow(dialog, "m_service_request"), "https://service.test/");
    EXPECT_EQ(follow(dialog, "m_privacy_policy"), "https://privacy.test/");
}

TEST_F(CrashDialogs, ThePreviewShowsMarkupAsTextAndCopiesAllOfIt) {
    const VEXQ_CRASH_REPORTER_DLG dialog("vector<int> & 'x'");
    write_comment(dialog, "<b>bold</b>");
    MODAL_DRIVER driver([](QWidget& preview) {
        button(preview, "Copy").click();
        button(preview, "OK").click();
    });
    button(dialog, "Preview").click();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_THAT(copied, StartsWith("Problem Details\nError:\nvector<int> & 'x'\n"));
    EXPECT_THAT(copied, HasSubstr("Comment:\n<b>bold</b>\n"));
}

TEST_F(CrashDialogs, SendingAndCancellingDecideAboutTheReportFile) {
    m_manager.enable_crash_reporter(true);
    VEXQ_CRASH_REPORTER_DLG own;
    QMetaObject::invokeMethod(&own, "send_report");
    EXPECT_EQ(own.result(), QDialog::Accepted);
    write_report();
    EXPECT_THAT(read_file(REPORT_FILE), HasSubstr("\"none\""));

    m_manager.set_crash_from_ipc(true);
    VEXQ_CRASH_REPORTER_DLG childs;
    write_comment(childs, "it broke");
    QMetaObject::invokeMethod(&childs, "send_report");
    EXPECT_THAT(read_file(REPORT_FILE), HasSubstr("\"it broke\""));

    button(childs, "Cancel").click();
    EXPECT_EQ(childs.result(), QDialog::Rejected);
    write_report();
    EXPECT_FALSE(file_exists(REPORT_FILE));
}

TEST_F(CrashDialogs, TheInternalErrorDialogTellsOrAsks) {
    EXPECT_TRUE(button(VEXQ_IE_DLG(), "No").isHidden());

    VEXQ_IE_DLG dialog(false, "<b>plain</b>\ntext");
    for (const QString answer : {"Yes", "No"}) {
        MODAL_DRIVER driver([&](QWidget&) {
            EXPECT_TRUE(button(dialog, answer).isVisible());
            button(dialog, answer).click();
        });
        EXPECT_EQ(dialog.exec(), answer == "Yes" ? 1 : 0);
    }
    for (const char* text : {"Copy", "Service", "Article"}) {
        button(dialog, text).click();
    }
    EXPECT_EQ(QApplication::clipboard()->text(), "<b>plain</b>\ntext");
    EXPECT_THAT(m_browser.urls().join(' ').toStdString(),
                StartsWith("https://service.test/ https://bugs.test/new?family=Brenvox&release="));
}

}  // namespace
