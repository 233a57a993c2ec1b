#pragma once

#include <QProgressDialog>

#include "jiv/vexq/dialog/uib_task.h"
#include "jiv/vexq/vexq_export.h"

class QTimer;

// Runs a task, and shows its progress only if it takes longer than about 0.7 seconds.
//
//     VEXQ_PROGRESS_BAR_DIALOG dialog(this);
//     if (dialog.exec(&task) == QDialog::Accepted) { ... }
class VEXQ_EXPORT VEXQ_PROGRESS_BAR_DIALOG : public QProgressDialog {
    Q_OBJECT

public:
    // The flags are ignored: the window always has a title bar without buttons.
    explicit VEXQ_PROGRESS_BAR_DIALOG(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // When on, exec shows the dialog at once and starts the task a second later.
    void show_progress_bar_immediately(bool on);

    // Returns Accepted after the task's finish(), or Rejected after its cancel(). The task is not owned.
    int exec(UIB_TASK* task);

protected Q_SLOTS:
    void on_timer();
    void on_start_timer();
    void reject() override;

private:
    using QProgressDialog::exec;

    bool run_task_unseen();
    void show_task_state();

    UIB_TASK* m_process = nullptr;
    QTimer* m_timer;
    QTimer* m_start_timer;
    bool m_show_immediately = false;
};
