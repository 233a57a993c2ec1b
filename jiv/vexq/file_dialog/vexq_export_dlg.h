#pragma once

#include "jiv/vexq/file_dialog/vexq_native_file_dlg.h"
#include "trelk/nuk/fio/fio_file_types.h"

// Asks where to export something, and as which of the added file types.
class VEXQ_EXPORT VEXQ_EXPORT_DLG : public VEXQ_NATIVE_FILE_DLG {
public:
    explicit VEXQ_EXPORT_DLG(QWidget* parent = nullptr);
    ~VEXQ_EXPORT_DLG() override;

    void add_file_type(FIO_FILE_TYPE type);

    // *file_name proposes a name, or is empty, and receives the chosen one. A name without an extension gets that of
    // its type: the proposal gets the first type's, even if the user then cancels.
    // Returns false after Cancel, for a read-only file, and when the user declines to overwrite.
    bool exec(QString* file_name, FIO_FILE_TYPE* file_type_selected);

private:
    QStringList m_name_filters;
    QList<FIO_FILE_TYPE> m_file_types;  // parallel to m_name_filters
};
