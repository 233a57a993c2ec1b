#include "jiv/vexq/file_dialog/vexq_export_dlg.h"

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/fio/fio_file_ext_type_info.h"

namespace {

// Gives a name without an extension the type's default one, if it has any. True when the name changed.
bool complete_extension(QString& file_name, FIO_FILE_TYPE type) {
    const FIO_EXTENSION_TYPE extension = fio_get_default_extension_type(type);
    if (extension == FIO_EXTENSION_INVALID || !QFileInfo(file_name).suffix().isEmpty()) {
        return false;
    }
    file_name += fio_get_extension_string(extension);
    return true;
}

// The dialog has asked about overwriting the name that it knew, but not about one that was completed afterwards.
bool may_write(const QString& file_name, bool completed) {
    const QFileInfo file(file_name);
    if (!file.exists()) {
        return true;
    }
    // The owner's permission makes a file read-only for root too, as in the file-system library.
    if (!file.isWritable() || !file.permission(QFile::WriteOwner)) {
        vexq_create_read_only_msg(vexq_qstring_to_stl_string(file_name))->prompt(nullptr);
        return false;
    }
    return !completed || vexq_create_file_exists_msg()->prompt(nullptr) != MSG_PROMPT::MSG_VALUE_CANCEL;
}

}  // namespace

VEXQ_EXPORT_DLG::VEXQ_EXPORT_DLG(QWidget* parent) : VEXQ_NATIVE_FILE_DLG(parent) {
    setWindowTitle("Export");
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
    set_special_mode(SPECIAL_MODE_EXPORT);
}

VEXQ_EXPORT_DLG::~VEXQ_EXPORT_DLG() = default;

void VEXQ_EXPORT_DLG::add_file_type(FIO_FILE_TYPE type) {
    m_name_filters.append(QString::fromStdString(fio_get_file_type_filter(type, false)));
    m_file_types.append(type);
}

bool VEXQ_EXPORT_DLG::exec(QString* file_name, FIO_FILE_TYPE* file_type_selected) {
    VEXQ_CHECK(file_name != NULL);
    VEXQ_CHECK(file_type_selected != NULL);

    setNameFilters(m_name_filters);
    if (!file_name->isEmpty()) {
        if (!m_file_types.isEmpty()) {
            complete_extension(*file_name, m_file_types.front());
        }
        selectFile(*file_name);
    }
    if (VEXQ_NATIVE_FILE_DLG::exec() != QDialog::Accepted || selectedFiles().size() != 1) {
        return false;
    }

    *file_name = selectedFiles().front();
    bool completed = false;
    if (const int index = m_name_filters.indexOf(selectedNameFilter()); index >= 0) {
        *file_type_selected = m_file_types[index];
        completed = complete_extension(*file_name, *file_type_selected);
    }
    return may_write(*file_name, completed);
}
