#include "jiv/vexq/dialog/vexq_dialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHideEvent>
#include <QPushButton>
#include <utility>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/dialog/internal/vexq_dialog_support.h"

VEXQ_DIALOG::VEXQ_DIALOG(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    vexq_install_f1_help(*this, SLOT(help_button_clicked()));
    setSizeGripEnabled(true);
}

VEXQ_DIALOG::~VEXQ_DIALOG() {
    save_geometry();
}

void VEXQ_DIALOG::done(int result) {
    save_geometry();
    QDialog::done(result);
}

void VEXQ_DIALOG::help_button_clicked() {
    vexq_show_context_help(get_help_topic_string());
}

void VEXQ_DIALOG::childEvent(QChildEvent* event) {
    QDialog::childEvent(event);
    if (!event->polished()) {
        return;
    }
    // A child can be polished more than once, hence the unique connections.
    if (auto* button = qobject_cast<QPushButton*>(event->child()); button && button->text() == "Help") {
        qDebug("Found a Help button");
        connect(button, &QPushButton::clicked, this, &VEXQ_DIALOG::help_button_clicked, Qt::UniqueConnection);
    }
    if (auto* box = qobject_cast<QDialogButtonBox*>(event->child()); box && box->button(QDialogButtonBox::Help)) {
        qDebug("Found a button box with a Help button");
        connect(box, &QDialogButtonBox::helpRequested, this, &VEXQ_DIALOG::help_button_clicked, Qt::UniqueConnection);
    }
}

void VEXQ_DIALOG::closeEvent(QCloseEvent* event) {
    save_geometry();
    event->accept();
}

void VEXQ_DIALOG::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (std::exchange(m_restore_pending, false)) {
        restore_save_geometry(false);
    }
    // Only a placement that the user has seen is worth keeping, and the latest of them.
    m_save_pending = true;
}

void VEXQ_DIALOG::hideEvent(QHideEvent* event) {
    // A minimised window is hidden by the system, and its place is kept when it comes back.
    if (!event->spontaneous()) {
        save_geometry();
    }
    QDialog::hideEvent(event);
}

std::string VEXQ_DIALOG::get_help_topic_string() {
    return vexq_qstring_to_stl_string(windowTitle());
}

void VEXQ_DIALOG::save_geometry() {
    if (std::exchange(m_save_pending, false)) {
        restore_save_geometry(true);
    }
}

void VEXQ_DIALOG::restore_save_geometry(bool save) {
    const QString name = m_dialog_name.isEmpty() ? windowTitle() : m_dialog_name;
    vexq_restore_save_geometry(*this, name + "DialogGeometry", save);
}
