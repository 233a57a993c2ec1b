#pragma once

#include <QDialog>
#include <string>

#include "jiv/vexq/vexq_export.h"

// The base of the framework's dialogs. It adds to QDialog:
//  - context help: F1, a push button labelled "Help" and a button box's Help button open the dialog's topic;
//  - a geometry that is remembered per user, program and title: restored at the first show, and saved after each
//    showing, when the dialog is finished, closed, hidden or destroyed while shown. A dialog that is never shown
//    leaves the remembered geometry alone;
//  - a size grip, and no "?" in the title bar.
//
// Closing the window does not call reject(): exec() returns the result that was last set. Works under a plain
// QApplication too. GUI thread only.
class VEXQ_EXPORT VEXQ_DIALOG : public QDialog {
    Q_OBJECT

public:
    explicit VEXQ_DIALOG(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_DIALOG() override;

public Q_SLOTS:
    void done(int result) override;

protected Q_SLOTS:
    void help_button_clicked();

protected:
    void childEvent(QChildEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The window title, unless a derived dialog names another topic.
    virtual std::string get_help_topic_string();

    // Saves the geometry if the dialog has been shown since it was last saved.
    void save_geometry();
    // Saves (true) or restores (false) the geometry, whatever is pending.
    void restore_save_geometry(bool save);

    bool m_restore_pending = true;  // a derived dialog that places itself clears this in its constructor
    bool m_save_pending = false;    // set by each show
    QString m_dialog_name;          // when set, the geometry is stored under this name instead of the title
};
