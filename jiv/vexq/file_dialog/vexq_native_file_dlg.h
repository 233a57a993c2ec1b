#pragma once

#include <QFileDialog>
#include <memory>

#include "jiv/vexq/vexq_export.h"

class VEXQ_NATIVE_FILE_DLG_IMPL;

// A file or directory chooser that is configured like a QFileDialog, but is no widget: its window exists only while
// exec() runs, and the object may be run again.
//
//     VEXQ_NATIVE_FILE_DLG dialog(this);
//     dialog.setFileMode(QFileDialog::ExistingFile);
//     dialog.setNameFilters({"Text files (*.txt)"});
//     if (dialog.exec() == QDialog::Accepted) { open(dialog.selectedFiles().front()); }
//
// Works under a plain QApplication too. GUI thread only.
class VEXQ_EXPORT VEXQ_NATIVE_FILE_DLG {
public:
    // In every mode but the first, the process's current directory follows the folder on show, and the extension of
    // the typed name follows the chosen file type. The saving modes always ask before overwriting.
    enum SPECIAL_MODE : int {
        SPECIAL_MODE_NONE,
        SPECIAL_MODE_OPEN,                 // "Add file to current project", never preset, and an "Open as:" choice
        SPECIAL_MODE_SAVE_ADD_TO_PROJECT,  // "Add file to current project"
        SPECIAL_MODE_SAVE_NEW_PROJECT,     // "Create new project based on this file"
        SPECIAL_MODE_EXPORT,               // the OK button reads "Export"
    };

    explicit VEXQ_NATIVE_FILE_DLG(QWidget* parent = nullptr);
    virtual ~VEXQ_NATIVE_FILE_DLG();

    // Runs modally. Returns 1 when the user accepted; 0 after Cancel, and at once when the start folder is missing.
    int exec();

    // ---- Results ----

    // Absolute paths, from the last accepted run.
    QStringList selectedFiles() const;
    // One of the caller's filter texts, exactly.
    QString selectedNameFilter() const;
    QString selectedFilter() const;
    // The extra controls as the user left them, also after Cancel. Index 0 is "Auto" and 1 is "Text".
    bool checked() const;
    int combobox_current_index() const;

    // ---- Settings ----

    // Files are chosen starting in this file's directory, or else in the process's current one.
    void selectFile(const QString& file);
    // Where the directory chooser starts. The file modes ignore it.
    void setDirectory(const QString& directory);
    void selectNameFilter(const QString& filter);
    void selectFilter(const QString& filter);
    void setNameFilters(const QStringList& filters);
    void setFilters(const QStringList& filters);
    void setAcceptMode(QFileDialog::AcceptMode mode);
    void setDefaultSuffix(const QString& suffix);
    // DirectoryOnly is an internal error in exec().
    void setFileMode(QFileDialog::FileMode mode);
    // The file modes heed DontConfirmOverwrite alone.
    void setOption(QFileDialog::Option option, bool on = true);
    void setOptions(QFileDialog::Options options);
    void setWindowTitle(const QString& title);
    // Ignored.
    void setWindowIcon(const QIcon& icon);
    QWidget* parentWidget() const;

    // Also sets the accept mode that goes with the special mode.
    void set_special_mode(SPECIAL_MODE mode);
    // Whether the special modes add their check box. They do by default.
    void enable_checkbox(bool enable);
    void set_checked(bool checked);

private:
    VEXQ_NATIVE_FILE_DLG_IMPL& impl() const;

    std::unique_ptr<VEXQ_NATIVE_FILE_DLG_IMPL> m_impl;
};
