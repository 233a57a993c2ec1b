#include <QPushButton>
#include <QTest>

#include "jiv/vexq/dialog/vexq_progress_bar_dlg.h"
#include "jiv/vexq/tests/gui_test.h"
#include "testing/internal_error.h"

using namespace brenvox_testing;

namespace {

// Done after a number of waits, none of which takes time. Writes down what it is asked to do.
struct TASK : UIB_TASK {
    explicit TASK(int waits) : m_waits_left(waits) {}

    void wait(int milliseconds) override {
        --m_waits_left;
        m_log += QString::number(milliseconds) + (QApplication::overrideCursor() ? "(cursor) " : " ");
    }
    bool is_done() override { return m_waits_left <= 0; }
    uint8_t get_progress() override { return 40; }
    std::string get_status_text() override { return "Routing"; }
    void start() override { m_log += "start "; }
    void finish() override { m_log += "finish"; }
    void cancel() override { m_log += "cancel"; }

    int m_waits_left;
    QString m_log;
};

using ProgressDialog = GUI_TEST;

TEST_F(ProgressDialog, IsShownOnlyForALongTask) {
    const char* const logs[] = {"start finish", "start 200 finish", "start 200 500(cursor) finish",
                                "start 200 500(cursor) 200 finish"};
    for (int waits = 0; waits < 4; ++waits) {
        TASK task(waits);
        VEXQ_PROGRESS_BAR_DIALOG dialog;
        EXPECT_EQ(dialog.exec(&task), QDialog::Accepted);
        EXPECT_EQ(task.m_log, logs[waits]);
        EXPECT_EQ(dialog.testAttribute(Qt::WA_WState_Created), waits == 3);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ProgressDialog, EveryWayOutCancelsTheTaskOnce) {
    const std::function<void(QWidget&)> ways[] = {[](QWidget& dialog) { dialog.findChild<QPushButton*>()->click(); },
                                                  [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
                                                  [](QWidget& dialog) { dialog.close(); }};
    for (const auto& leave : ways) {
        TASK task(INT_MAX);
        VEXQ_PROGRESS_BAR_DIALOG dialog;
        MODAL_DRIVER driver([&](QWidget&) {
            EXPECT_EQ(dialog.labelText(), "Routing");
            EXPECT_EQ(dialog.value(), 40);
            leave(dialog);
        });
        EXPECT_EQ(dialog.exec(&task), QDialog::Rejected);
        EXPECT_EQ(task.m_log.count("cancel"), 1);
        EXPECT_TRUE(task.m_log.endsWith("cancel"));
    }
}

TEST_F(ProgressDialog, ATaskCancelledBeforeItsDelayedStartNeverStarts) {
    TASK cancelled(1);
    VEXQ_PROGRESS_BAR_DIALOG first;
    first.show_progress_bar_immediately(true);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(first.labelText(), "Initializing...");
        first.findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(first.exec(&cancelled), QDialog::Rejected);

    // The second dialog's delay outlasts that of the first.
    TASK completed(1);
    VEXQ_PROGRESS_BAR_DIALOG second;
    second.show_progress_bar_immediately(true);
    EXPECT_EQ(second.exec(&completed), QDialog::Accepted);
    EXPECT_EQ(completed.m_log, "start 200 finish");
    EXPECT_EQ(cancelled.m_log, "cancel");
}

TEST_F(ProgressDialog, IsModalEvenWhenItsFirstValueShowsIt) {
    TASK task(INT_MAX);
    VEXQ_PROGRESS_BAR_DIALOG dialog;
    dialog.setMinimumDuration(0);  // as if Qt expected the task to take long
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.close();
    });
    EXPECT_EQ(dialog.exec(&task), QDialog::Rejected);
}

TEST_F(ProgressDialog, NeedsATask) {
    EXPECT_INTERNAL_ERROR(VEXQ_PROGRESS_BAR_DIALOG().exec(nullptr), "cmd != NULL");
}

}  // namespace
