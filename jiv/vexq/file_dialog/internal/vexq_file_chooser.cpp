#include "jiv/vexq/file_dialog/internal/vexq_file_chooser.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/file_dialog/internal/vexq_file_dlg_widgets.h"
#include "jiv/vexq/file_dialog/internal/vexq_name_filter.h"
#include "jiv/vexq/file_dialog/internal/vexq_native_file_dlg_impl.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/fio/fio_file_system.h"

namespace {

using enum VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE;

// The object names of the extra controls.
constexpr char OPEN_AS_COMBO_BOX[] = "15934";
constexpr char OPEN_AS_LABEL[] = "15935";
constexpr char CHECK_BOX[] = "15936";

constexpr char ADD_TO_PROJECT[] = "Add file to current project";
constexpr char LAYOUT_CHANGED[] = "QFileDialog layout has changed";

bool always_confirms_overwrite(VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE mode) {
    return mode == SPECIAL_MODE_SAVE_ADD_TO_PROJECT || mode == SPECIAL_MODE_SAVE_NEW_PROJECT ||
           mode == SPECIAL_MODE_EXPORT;
}

}  // namespace

VEXQ_FILE_CHOOSER::VEXQ_FILE_CHOOSER(const VEXQ_NATIVE_FILE_DLG_IMPL& settings, const QString& folder,
                                     const QString& file_name)
    : QFileDialog(settings.m_parent), m_settings(settings), m_filters(settings.m_name_filters) {
    setOption(DontUseNativeDialog);
    m_model = findChild<QFileSystemModel*>();
    m_name_edit = vexq_find_file_name_edit(*this);
    m_type_combo = vexq_find_file_type_combo(*this);
    VEXQ_CHECK_TEXT(m_model && m_name_edit && m_type_combo, LAYOUT_CHANGED);
    vexq_fit_file_dialog_columns(*this);

    setWindowModality(Qt::ApplicationModal);
    set_modes();
    if (!settings.m_window_title.isEmpty()) {
        setWindowTitle(settings.m_window_title);
    }
    setDefaultSuffix(settings.m_default_suffix);
    offer_file_types();
    setDirectory(folder);
    m_name_edit->setText(file_name);

    if (settings.m_special_mode != SPECIAL_MODE_NONE) {
        add_special_controls();
        follow_folder(folder);
        // directoryEntered would miss a folder that is typed, or reached with Back and Forward.
        connect(m_model, &QFileSystemModel::rootPathChanged, this, &VEXQ_FILE_CHOOSER::follow_folder);
    }
}

std::optional<QString> VEXQ_FILE_CHOOSER::chosen_filter() const {
    return m_filters.isEmpty() ? std::nullopt : std::optional(m_filters.value(m_type_combo->currentIndex()));
}

std::optional<bool> VEXQ_FILE_CHOOSER::checkbox_state() const {
    return m_checkbox ? std::optional(m_checkbox->isChecked()) : std::nullopt;
}

std::optional<int> VEXQ_FILE_CHOOSER::open_as_index() const {
    return m_open_as ? std::optional(m_open_as->currentIndex()) : std::nullopt;
}

void VEXQ_FILE_CHOOSER::set_modes() {
    setAcceptMode(m_settings.m_accept_mode);
    // Qt asks before overwriting in AnyFile mode only. accept() sees to a file that has to exist.
    setFileMode(m_settings.m_accept_mode == AcceptSave ? AnyFile : m_settings.m_file_mode);
    setOption(DontConfirmOverwrite, m_settings.m_options.testFlag(DontConfirmOverwrite) &&
                                        !always_confirms_overwrite(m_settings.m_special_mode));
}

void VEXQ_FILE_CHOOSER::offer_file_types() {
    m_filters.removeAll(QString());
    if (m_filters.isEmpty()) {
        return;
    }
    setNameFilters(m_filters);
    m_type_combo->setCurrentIndex(std::max(0, m_filters.indexOf(m_settings.m_selected_name_filter)));
    list_files_of_type(m_type_combo->currentIndex());

    // Qt's own reaction reads "*.*" literally, and rewrites the typed name by another rule than ours.
    m_type_combo->disconnect(this);
    const auto type_chosen = qOverload<int>(&QComboBox::activated);
    connect(m_type_combo, type_chosen, this, &VEXQ_FILE_CHOOSER::list_files_of_type);
    if (m_settings.m_special_mode != SPECIAL_MODE_NONE) {
        connect(m_type_combo, type_chosen, this, &VEXQ_FILE_CHOOSER::match_name_to_type);
    }
}

void VEXQ_FILE_CHOOSER::add_special_controls() {
    switch (m_settings.m_special_mode) {
        case SPECIAL_MODE_OPEN:
            add_checkbox(ADD_TO_PROJECT, false);
            add_open_as_choice();
            break;
        case SPECIAL_MODE_SAVE_ADD_TO_PROJECT:
            add_checkbox(ADD_TO_PROJECT, m_settings.m_checked);
            break;
        case SPECIAL_MODE_SAVE_NEW_PROJECT:
            add_checkbox("Create new project based on this file", m_settings.m_checked);
            break;
        case SPECIAL_MODE_EXPORT:
            setLabelText(Accept, "Export");
            break;
        case SPECIAL_MODE_NONE:
            break;
    }
}

void VEXQ_FILE_CHOOSER::add_checkbox(const QString& text, bool checked) {
    if (!m_settings.m_checkbox_enabled) {
        return;
    }
    m_checkbox = new QCheckBox(text, this);
    m_checkbox->setObjectName(CHECK_BOX);
    m_checkbox->setChecked(checked);
    add_row(nullptr, m_checkbox);
}

void VEXQ_FILE_CHOOSER::add_open_as_choice() {
    auto* label = new QLabel("Open as:", this);
    label->setObjectName(OPEN_AS_LABEL);
    m_open_as = new QComboBox(this);
    m_open_as->setObjectName(OPEN_AS_COMBO_BOX);
    m_open_as->addItems({"Auto", "Text"});
    add_row(label, m_open_as);
}

void VEXQ_FILE_CHOOSER::add_row(QWidget* label, QWidget* field) {
    VEXQ_CHECK_TEXT(vexq_add_file_dialog_row(*this, label, field), LAYOUT_CHANGED);
}

void VEXQ_FILE_CHOOSER::follow_folder(const QString& folder) {
    if (!folder.isEmpty()) {
        FIO_FILE_SYSTEM::change_current_directory(vexq_qstring_to_stl_string(folder).c_str());
    }
}

void VEXQ_FILE_CHOOSER::list_files_of_type(int index) {
    // Hiding a selected file makes Qt rewrite the name field.
    const QString name = m_name_edit->text();
    m_model->setNameFilters(vexq_get_filter_patterns(m_filters.value(index)));
    m_name_edit->setText(name);
}

void VEXQ_FILE_CHOOSER::match_name_to_type(int index) {
    const QString name = m_name_edit->text();
    const QString extension = vexq_get_filter_extension(m_filters.value(index));
    if (name.isEmpty() || extension.isEmpty()) {
        return;
    }
    // A file that is selected in the list would be taken in place of the new name.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        if (view->model() == m_model) {
            view->clearSelection();
        }
    }
    m_name_edit->setText(QFileInfo(name).completeBaseName() + '.' + extension);
}

void VEXQ_FILE_CHOOSER::accept() {
    const QStringList files = selectedFiles();
    if (fileMode() == AnyFile && !files.isEmpty()) {
        if (const QString objection = objection_to(QFileInfo(files.front())); !objection.isEmpty()) {
            // The text holds the name that was typed, which Qt would otherwise take for HTML if it looked like it.
            QMessageBox box(QMessageBox::Warning, windowTitle(), objection, QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return;
        }
    }
    QFileDialog::accept();
}

// In AnyFile mode Qt takes any name at all when Enter is pressed. Empty when the name will do.
QString VEXQ_FILE_CHOOSER::objection_to(const QFileInfo& file) const {
    if (!file.dir().exists()) {
        return tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.").arg(file.path());
    }
    if (m_settings.m_file_mode != AnyFile && !file.exists()) {
        return tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(file.fileName());
    }
    return {};
}
