#pragma once

#include <QFileDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class VEXQ_NATIVE_FILE_DLG_IMPL;

// The window of one run of a VEXQ_NATIVE_FILE_DLG. It is always Qt's own dialog, because those of the desktops cannot
// take extra controls.
class VEXQ_FILE_CHOOSER : public QFileDialog {
public:
    VEXQ_FILE_CHOOSER(const VEXQ_NATIVE_FILE_DLG_IMPL& settings, const QString& folder, const QString& file_name);

    // Each has no value when the dialog has no such control.
    std::optional<QString> chosen_filter() const;
    std::optional<bool> checkbox_state() const;
    std::optional<int> open_as_index() const;

protected:
    void accept() override;

private:
    void set_modes();
    void offer_file_types();
    void add_special_controls();
    void add_checkbox(const QString& text, bool checked);
    void add_open_as_choice();
    void add_row(QWidget* label, QWidget* field);
    void follow_folder(const QString& folder);
    void list_files_of_type(int index);
    void match_name_to_type(int index);
    QString objection_to(const QFileInfo& file) const;

    const VEXQ_NATIVE_FILE_DLG_IMPL& m_settings;
    QStringList m_filters;  // the caller's texts, parallel to the entries of m_type_combo
    QFileSystemModel* m_model = nullptr;
    QLineEdit* m_name_edit = nullptr;
    QComboBox* m_type_combo = nullptr;
    QCheckBox* m_checkbox = nullptr;
    QComboBox* m_open_as = nullptr;
};
