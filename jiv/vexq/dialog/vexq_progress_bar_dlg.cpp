#include "jiv/vexq/dialog/vexq_progress_bar_dlg.h"

#include <QTimer>

#include "jiv/vexq/controls/vexq_wait_cursor.h"
#include "jiv/vexq/internal/vexq_check.h"

namespace {

constexpr int SILENT_WAIT_MS = 200;
constexpr int CURSOR_WAIT_MS = 500;
constexpr int POLL_WAIT_MS = 200;
constexpr int START_DELAY_MS = 1000;
constexpr int FULL_PERCENT = 100;

}  // namespace

VEXQ_PROGRESS_BAR_DIALOG::VEXQ_PROGRESS_BAR_DIALOG(QWidget* parent, Qt::WindowFlags /*flags*/)
    : QProgressDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_timer(new QTimer(this)),
      m_start_timer(new QTimer(this)) {
    m_start_timer->setSingleShot(true);
    connect(m_start_timer, &QTimer::timeout, this, &VEXQ_PROGRESS_BAR_DIALOG::on_start_timer);
    connect(m_timer, &QTimer::timeout, this, &VEXQ_PROGRESS_BAR_DIALOG::on_timer);
    connect(this, &QProgressDialog::canceled, this, &VEXQ_PROGRESS_BAR_DIALOG::reject);
    setModal(true);  // setValue may show the window before exec does, too late for exec to make it modal
    setAutoReset(false);
    setMaximum(FULL_PERCENT);
    setWindowTitle("Please Wait...");
    reset();  // stops the timer with which QProgressDialog would show itself
}

void VEXQ_PROGRESS_BAR_DIALOG::show_progress_bar_immediately(bool on) {
    m_show_immediately = on;
}

int VEXQ_PROGRESS_BAR_DIALOG::exec(UIB_TASK* task) {
    VEXQ_CHECK_TEXT(task != nullptr, "cmd != NULL");
    m_process = task;

    if (m_show_immediately) {
        m_start_timer->start(START_DELAY_MS);
        setLabelText("Initializing...");
        setValue(0);
    } else if (run_task_unseen()) {
        task->finish();
        return Accepted;
    } else {
        m_timer->start();
        show_task_state();
    }

    const int result = QProgressDialog::exec();
    if (result == Accepted) {
        reset();  // a value of 0 restarts the timer with which QProgressDialog would show itself again
        task->finish();
    }
    return result;
}

// True when the task is done before a dialog is worth showing.
bool VEXQ_PROGRESS_BAR_DIALOG::run_task_unseen() {
    m_process->start();
    if (!m_process->is_done()) {
        m_process->wait(SILENT_WAIT_MS);
    }
    if (!m_process->is_done()) {
        const VEXQ_WAIT_CURSOR cursor(true);
        m_process->wait(CURSOR_WAIT_MS);
    }
    return m_process->is_done();
}

void VEXQ_PROGRESS_BAR_DIALOG::show_task_state() {
    setLabelText(QString::fromStdString(m_process->get_status_text()));
    setValue(m_process->get_progress());
}

void VEXQ_PROGRESS_BAR_DIALOG::on_start_timer() {
    VEXQ_CHECK(m_process != NULL);
    m_process->start();
    m_timer->start();
}

void VEXQ_PROGRESS_BAR_DIALOG::on_timer() {
    VEXQ_CHECK(m_process != NULL);
    VEXQ_CHECK(m_timer != NULL);
    repaint();
    m_process->wait(POLL_WAIT_MS);
    if (m_process->is_done()) {
        m_timer->stop();
        accept();
    } else {
        show_task_state();
    }
}

void VEXQ_PROGRESS_BAR_DIALOG::reject() {
    VEXQ_CHECK(m_timer != NULL);
    VEXQ_CHECK(m_process != NULL);
    m_start_timer->stop();
    m_timer->stop();
    m_process->cancel();
    QProgressDialog::reject();
}
