#include "jiv/vexq/file_dialog/vexq_file_dlg.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QLabel>
#include <utility>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_help.h"
#include "jiv/vexq/dialog/internal/vexq_dialog_support.h"
#include "jiv/vexq/file_dialog/internal/vexq_file_dlg_widgets.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_installation.h"

namespace {

bool uses_desktop_dialogs() {
    return cfg_is_on("use_native_windows_file_dialogs", false);
}

bool is_module_directory(const std::string& directory) {
    const FIO_PATH path(directory, "");
    const FIO_PATH module_path(gen_get_module_path());
    return path.is_legal_length() && module_path.has_directory() && path == module_path;
}

QStringList as_answer(const QString& path) {
    return path.isEmpty() ? QStringList() : QStringList(path);
}

}  // namespace

VEXQ_FILE_DLG::VEXQ_FILE_DLG(QWidget* parent, Qt::WindowFlags flags) : QFileDialog(parent, flags) {
    vexq_install_f1_help(*this, SLOT(f1_help()));
    if (!uses_desktop_dialogs()) {
        setOption(DontUseNativeDialog);
        vexq_fit_file_dialog_columns(*this);
    }
    start_in_current_directory();
    vexq_safe_connect(this, SIGNAL(directoryEntered(QString)), this, SLOT(set_cwd(QString)), Qt::AutoConnection,
                      __FILE__, __LINE__);
}

VEXQ_FILE_DLG::~VEXQ_FILE_DLG() {
    save_shown_geometry();
}

void VEXQ_FILE_DLG::start_in_current_directory() {
    std::string directory = FIO_FILE_SYSTEM::get_current_directory();
    if (directory.empty()) {
        return;
    }
    // Nobody's files belong among the programs.
    if (is_module_directory(directory)) {
        FIO_PATH parent(directory, "");
        parent.cd("..").flatten();
        directory = parent.fullpath();
        FIO_FILE_SYSTEM::set_current_directory(directory);
    }
    setDirectory(QString::fromStdString(directory));
}

// ---- Running ----

int VEXQ_FILE_DLG::exec() {
    if (!uses_desktop_dialogs()) {
        return QDialog::exec();
    }
    const QString start = directory().absolutePath();
    const QStringList answer = ask_desktop_dialog();
    if (answer.isEmpty()) {
        return Rejected;
    }
    m_selected_files = answer;
    setDirectory(acceptMode() == AcceptOpen && fileMode() == Directory ? answer.front() : start);
    return Accepted;
}

QStringList VEXQ_FILE_DLG::ask_desktop_dialog() {
    if (acceptMode() == AcceptSave) {
        return ask_desktop_for_one_file();
    }
    VEXQ_CHECK_TEXT(acceptMode() == AcceptOpen, "unsupported accept mode");

    const QString start = directory().absolutePath();
    QString filter = selectedNameFilter();
    switch (fileMode()) {
        case AnyFile:
        case ExistingFile:
            return ask_desktop_for_one_file();
        case ExistingFiles:
            return getOpenFileNames(parentWidget(), windowTitle(), start, nameFilters().join(";;"), &filter, options());
        case Directory:
            return as_answer(getExistingDirectory(parentWidget(), windowTitle(), start, ShowDirsOnly));
        default:
            VEXQ_FAIL("unsupported file mode");
    }
}

QStringList VEXQ_FILE_DLG::ask_desktop_for_one_file() {
    const bool saving = acceptMode() == AcceptSave;
    const QString caption = saving && windowTitle().isEmpty() ? QString("Save") : windowTitle();
    const auto ask = saving ? &getSaveFileName : &getOpenFileName;

    QString filter = selectedNameFilter();
    const QString file =
        ask(parentWidget(), caption, directory().absolutePath(), nameFilters().join(";;"), &filter, options());
    if (!file.isEmpty()) {
        selectFile(file);
        selectNameFilter(filter);
    }
    return as_answer(file);
}

QStringList VEXQ_FILE_DLG::selectedFiles() const {
    return uses_desktop_dialogs() ? m_selected_files : QFileDialog::selectedFiles();
}

void VEXQ_FILE_DLG::accept() {
    if (fileMode() == Directory) {
        QFileDialog::accept();
    } else {
        accept_impl(vexq_find_file_name_edit(*this), true);
    }
}

void VEXQ_FILE_DLG::accept_impl(QLineEdit* edit, bool accept) {
    if (m_initial_name_filters.isEmpty()) {
        m_initial_name_filters = nameFilters();
    }
    const QString typed = edit ? edit->text() : QString();
    if (const QComboBox* types = vexq_find_file_type_combo(*this); types && typed.contains('*')) {
        if (types->currentText() != typed) {
            setNameFilters(m_initial_name_filters + QStringList(typed));
            selectNameFilter(typed);
            edit->setText(typed);  // when saving, Qt has given it the suffix of each filter on the way
        }
    } else if (accept) {
        QFileDialog::accept();
    }
}

void VEXQ_FILE_DLG::set_cwd(const QString& directory) {
    FIO_FILE_SYSTEM::change_current_directory(vexq_qstring_to_stl_string(directory).c_str());
}

// ---- Help and geometry ----

void VEXQ_FILE_DLG::f1_help() {
    vexq_show_context_help(get_help_topic_string());
}

std::string VEXQ_FILE_DLG::get_help_topic_string() {
    return vexq_qstring_to_stl_string(windowTitle());
}

void VEXQ_FILE_DLG::showEvent(QShowEvent* event) {
    if (std::exchange(m_restore_geometry, false)) {
        restore_save_geometry(false);
    }
    QFileDialog::showEvent(event);
    // Only a placement that the user has seen is worth keeping. In front of a desktop's dialog this one never shows.
    m_is_shown_unsaved = true;
}

void VEXQ_FILE_DLG::hideEvent(QHideEvent* event) {
    // A minimised window is hidden by the system, and its place is kept when it comes back.
    if (!event->spontaneous()) {
        save_shown_geometry();
    }
    QFileDialog::hideEvent(event);
}

void VEXQ_FILE_DLG::save_shown_geometry() {
    if (std::exchange(m_is_shown_unsaved, false)) {
        restore_save_geometry(true);
    }
}

void VEXQ_FILE_DLG::restore_save_geometry(bool save) {
    vexq_restore_save_geometry(*this, windowTitle() + "FileDialogGeometry", save);
}

// ---- The extra controls ----

void VEXQ_FILE_DLG::create_checkbox(const char* text) {
    m_checkbox = new QCheckBox(text, this);
    add_row(nullptr, m_checkbox);
}

void VEXQ_FILE_DLG::create_combobox(const char* label) {
    m_combobox = new QComboBox(this);
    m_combobox_label = new QLabel(label, this);
    m_combobox_label->setBuddy(m_combobox);
    add_row(m_combobox_label, m_combobox);
}

// In front of a desktop's dialog this object has no widgets and is never shown: the controls just keep their state.
void VEXQ_FILE_DLG::add_row(QWidget* label, QWidget* field) {
    const bool placed = vexq_add_file_dialog_row(*this, label, field);
    VEXQ_CHECK_TEXT(placed || uses_desktop_dialogs(), "QFileDialog layout has changed");
}

void VEXQ_FILE_DLG::combobox_add_item(const char* text) {
    if (m_combobox) {
        m_combobox->addItem(text);
    }
}

int VEXQ_FILE_DLG::combobox_current_index() const {
    return m_combobox ? m_combobox->currentIndex() : -1;
}

bool VEXQ_FILE_DLG::checked() const {
    return m_checkbox && m_checkbox->isChecked();
}

void VEXQ_FILE_DLG::set_checked(bool checked) {
    if (m_checkbox) {
        m_checkbox->setChecked(checked);
    }
}

void VEXQ_FILE_DLG::enable_checkbox(bool enable) {
    if (m_checkbox) {
        m_checkbox->setEnabled(enable);
    }
}
