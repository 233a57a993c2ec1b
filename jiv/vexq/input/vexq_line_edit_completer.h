#pragma once

#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>

#include "jiv/vexq/vexq_export.h"

// Completes file-system paths. A relative path is completed, and stays, relative to the project directory as it was at
// construction, or to the current directory when there was no project.
class VEXQ_EXPORT VEXQ_LINE_EDIT_COMPLETER : public QCompleter {
    Q_OBJECT

public:
    explicit VEXQ_LINE_EDIT_COMPLETER(QObject* parent = nullptr);
    ~VEXQ_LINE_EDIT_COMPLETER() override;

    // Directory offers only directories, every other mode files too.
    void set_file_mode(QFileDialog::FileMode mode);
    // Bare patterns ("*.txt"), or the filters of a file dialog ("Text (*.txt *.log)").
    void set_filters(const QStringList& filters);

    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;

private:
    void resume_completion(const QString& loaded_directory);

    QFileSystemModel m_model;
    QDir m_base_directory;
    mutable bool m_last_input_relative = true;
    mutable QString m_awaited_directory;  // that of the last relative input, until the model has read it
};
