#include "jiv/vexq/file_dialog/internal/vexq_native_file_dlg_impl.h"

#include <QApplication>
#include <QPointer>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/file_dialog/internal/vexq_file_chooser.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/window/vexq_main_window.h"

namespace {

// Without a window of its own to return to, the user returns to the main window.
void reactivate(QWidget* window) {
    if (VEXQ_APP* application = vexq_get_app(); window == nullptr && application != nullptr) {
        window = application->get_main_window();
    }
    if (window != nullptr) {
        window->activateWindow();
    }
}

}  // namespace

int VEXQ_NATIVE_FILE_DLG_IMPL::exec() {
    VEXQ_CHECK_TEXT(m_accept_mode == QFileDialog::AcceptOpen || m_accept_mode == QFileDialog::AcceptSave,
                    "m_accept_mode case not implemented");
    switch (m_file_mode) {
        case QFileDialog::AnyFile:
        case QFileDialog::ExistingFile:
        case QFileDialog::ExistingFiles:
            return choose_files();
        case QFileDialog::Directory:
            return choose_directory();
        default:
            VEXQ_FAIL("m_file_mode case not implemented.");
    }
}

int VEXQ_NATIVE_FILE_DLG_IMPL::choose_directory() {
    const QString directory =
        QFileDialog::getExistingDirectory(m_parent, m_window_title, m_directory, m_options | QFileDialog::ShowDirsOnly);
    if (directory.isEmpty()) {
        return QDialog::Rejected;
    }
    m_selected_files = QStringList(directory);
    m_directory = directory;
    return QDialog::Accepted;
}

int VEXQ_NATIVE_FILE_DLG_IMPL::choose_files() {
    const QFileInfo preselected(m_selected_file);
    const QDir start = m_selected_file.isEmpty() ? QDir::current() : preselected.absoluteDir();
    if (!start.exists()) {
        return QDialog::Rejected;
    }

    const QPointer<QWidget> earlier_window = QApplication::activeWindow();
    VEXQ_FILE_CHOOSER chooser(*this, start.absolutePath(), preselected.fileName());
    const int result = chooser.exec();
    if (result == QDialog::Accepted) {
        m_selected_files = chooser.selectedFiles();
        m_selected_name_filter = chooser.chosen_filter().value_or(m_selected_name_filter);
    }
    m_checked = chooser.checkbox_state().value_or(m_checked);
    m_combobox_current_index = chooser.open_as_index().value_or(m_combobox_current_index);
    reactivate(earlier_window);
    return result;
}
