#include <gmock/gmock.h>
#include <gsl/util>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <future>

#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_msg_display.h"
#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/msg_check.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

using namespace brenvox_testing;
using testing::HasSubstr;
using enum MSG_PROMPT::MSG_VALUE;

namespace {

// Boxes are shown unless a test turns them off, and then for the tests that follow too.
class NO_MSG_BOX_RESTORED {
protected:
    ~NO_MSG_BOX_RESTORED() { MSG_DISPLAY::set_no_msg_box(m_no_msg_box); }

private:
    const bool m_no_msg_box = MSG_DISPLAY::is_no_msg_box();
};

class MsgDisplay : public APP_TEST, protected NO_MSG_BOX_RESTORED {
protected:
    VEXQ_MSG_DISPLAY m_display;
    MSG_SCOPED_REPORT m_report{&m_display};
};

QMessageBox& as_box(QWidget& window) {
    return dynamic_cast<QMessageBox&>(window);
}

// A whole program whose worker fails, and which prints the class of the window that opens.
CHILD_RESULT fail_on_a_worker() {
    return run_forked([] {
        struct : APP_TEST {
            void TestBody() override {}
        } application;
        VEXQ_MSG_DISPLAY display;
        const MSG_SCOPED_REPORT report(&display);
        const MODAL_DRIVER driver([](QWidget& window) {
            std::puts(window.metaObject()->className());
            std::fflush(stdout);
            static_cast<QDialog&>(window).reject();
        });
        std::thread([] { MSG_FAIL_TAGGED("TEST", "[exit 7] \"quoted\" #1 {"); }).detach();
        static_cast<void>(process_until([] { return false; }));
    });
}

class MsgDisplayAlone : public testing::Test, protected NO_MSG_BOX_RESTORED {};

}  // namespace

TEST_F(MsgDisplay, AnswersWithTheButtonThatWasClicked) {
    const std::pair<int, int> default_answers[] = {{0, MSG_VALUE_CANCEL}, {1, MSG_VALUE_OK},    {2, MSG_VALUE_RETRY},
                                                   {3, MSG_VALUE_OK},     {4, MSG_VALUE_YES},   {5, MSG_VALUE_YES},
                                                   {6, MSG_VALUE_NO},     {7, MSG_VALUE_ABORT}, {99, MSG_VALUE_OK}};
    const MODAL_DRIVER driver([](QWidget& window) {
        EXPECT_EQ(as_box(window).text(), "Größe?");
        EXPECT_EQ(as_box(window).detailedText(), "");
        as_box(window).defaultButton()->click();
    });
    for (const auto& [type, answer] : default_answers) {
        EXPECT_EQ(vexq_message_box("Größe?", static_cast<MSG_PROMPT_TYPE>(type)), answer) << type;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MsgDisplay, OffersDetailsForALongWordAndTheCheckBox) {
    const std::string file(400, 'w');
    const auto prompt = vexq_create_read_only_msg(file);
    prompt->set_show_dont_show_again_checkbox(true);
    const MODAL_DRIVER driver([&](QWidget& window) {
        EXPECT_EQ(as_box(window).detailedText().toStdString(), "Access to file " + file + " was denied.");
        as_box(window).checkBox()->click();
        window.close();
    });
    EXPECT_EQ(prompt->prompt(), MSG_VALUE_OK);
    EXPECT_TRUE(prompt->get_dont_show_again_checkbox_value());
}

TEST_F(MsgDisplay, GivesEachWorkerItsOwnAnswer) {
    const MODAL_DRIVER driver([](QWidget& window) {
        as_box(window).button(as_box(window).text().toInt() % 2 != 0 ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    std::vector<std::future<int>> answers;
    for (int worker = 0; worker < 8; ++worker) {
        answers.push_back(std::async(std::launch::async, vexq_message_box, QString::number(worker), MSG_PROMPT_YES_NO));
    }
    ASSERT_TRUE(process_until([&] { return driver.count() == 8; }));
    for (int worker = 0; worker < 8; ++worker) {
        EXPECT_EQ(answers[worker].get(), worker % 2 != 0 ? MSG_VALUE_YES : MSG_VALUE_NO);
    }
}

TEST_F(MsgDisplay, WritesTheRegressionFileOnlyInThatMode) {
    MSG_W warning;
    warning.set_msg_text("top");
    auto* detail = new MSG_I;
    detail->set_msg_text("below");
    warning.add_msg(detail);
    m_display.post_display(&warning, 0);
    EXPECT_FALSE(file_exists("tessan_output.out"));

    m_display.set_in_regtest_mode();
    m_display.post_display(&warning, 0);
    m_display.write_to_regtest_output_file("one\n");
    m_display.write_to_regtest_output_file("two");
    MSG_DISPLAY::set_no_msg_box(true);
    m_display.internal_error_display("broken");
    EXPECT_THAT(read_file("tessan_output.out"),
                testing::MatchesRegex("Command line: gui_test\nCurrent directory: /.*/work/\nexe path: /.*/bin64/\n"
                                      "Warning: top\n    Info: below\none\ntwo\nbroken\nBrenvox Version .*"));
}

TEST_F(MsgDisplayAlone, NeedsAnApplicationOnlyToShowABox) {
    VEXQ_MSG_DISPLAY display;
    const MSG_SCOPED_REPORT report(&display);
    EXPECT_INTERNAL_ERROR(vexq_message_box("?"), "qApp != nullptr");
    MSG_DISPLAY::set_no_msg_box(true);
    EXPECT_EQ(vexq_message_box("?", MSG_PROMPT_YES_NO), MSG_VALUE_OK);
}

TEST_F(MsgDisplay, DeclinesAPromptThatCannotReachTheMainThread) {
    // The command is only put aside: the interpreter is the process's, and the tests that follow need it.
    ASSERT_EQ(ytcl_post("rename msg_tcl_prompt_display msg_tcl_prompt_display_aside", true), 0);
    const auto restore = gsl::finally(
        [] { EXPECT_EQ(ytcl_post("rename msg_tcl_prompt_display_aside msg_tcl_prompt_display", true), 0); });
    const std::pair<MSG_PROMPT_TYPE, int> cases[] = {{MSG_PROMPT_OK_CANCEL, MSG_VALUE_CANCEL},
                                                     {MSG_PROMPT_OK, MSG_VALUE_OK},
                                                     {MSG_PROMPT_YES_NO, MSG_VALUE_NO},
                                                     {MSG_PROMPT_ABORT_RETRY_CANCEL, MSG_VALUE_ABORT}};
    for (const auto& [type, answer] : cases) {
        auto asked = std::async(std::launch::async, vexq_message_box, "?", type);
        ASSERT_TRUE(
            process_until([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_EQ(asked.get(), answer) << type;
    }
}

TEST_F(MsgDisplayAlone, ShowsAWorkersInternalErrorWithoutRunningItsText) {
    const CHILD_RESULT reported = fail_on_a_worker();
    EXPECT_EQ(reported.exit_code, 2) << reported.err;
    EXPECT_THAT(reported.out, HasSubstr("VEXQ_CRASH_REPORTER_DLG"));

    const SCOPED_SETTINGS saved{"msg_disable_crash_reporter"};
    cfg_set_on("msg_disable_crash_reporter");
    EXPECT_THAT(fail_on_a_worker().out, HasSubstr("VEXQ_IE_DLG"));
}

namespace {

class MsgDisplayOnScreen : public X_GUI_TEST {
protected:
    MsgDisplayOnScreen() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}

    VEXQ_MSG_DISPLAY m_display;
    MSG_SCOPED_REPORT m_report{&m_display};
};

}  // namespace

TEST_F(MsgDisplayOnScreen, ShowsTextsMadeFromDataAsTheyAre) {
    const std::string files[] = {"/home/ann/<b>draft</b>.v", "report<br>2.txt", "a&lt;b.txt"};
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    const MODAL_DRIVER driver([&](QWidget& box) {
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 30000));
        m_x.xdotool({"key", "Return"});
        ASSERT_TRUE(process_until([&] { return !box.isVisible(); }));
    });
    for (const std::string& file : files) {
        const QString text = QString::fromStdString("Access to file " + file + " was denied.");
        ASSERT_TRUE(Qt::mightBeRichText(text)) << "Qt would guess that this is HTML";
        EXPECT_EQ(vexq_create_read_only_msg(file)->prompt(nullptr), MSG_VALUE_OK);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText) << file;
    }
    EXPECT_EQ(driver.count(), 3);
}
