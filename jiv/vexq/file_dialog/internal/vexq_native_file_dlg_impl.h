#pragma once

#include "jiv/vexq/file_dialog/vexq_native_file_dlg.h"

// The settings and results of a VEXQ_NATIVE_FILE_DLG, and the run that turns the former into the latter.
class VEXQ_NATIVE_FILE_DLG_IMPL {
public:
    explicit VEXQ_NATIVE_FILE_DLG_IMPL(QWidget* parent) : m_parent(parent) {}

    int exec();

    QWidget* m_parent;
    QString m_selected_file;
    QStringList m_selected_files;
    QString m_selected_name_filter;
    QFileDialog::AcceptMode m_accept_mode = QFileDialog::AcceptOpen;
    QString m_default_suffix;
    QString m_directory;
    QFileDialog::FileMode m_file_mode = QFileDialog::AnyFile;
    QFileDialog::Options m_options;
    QStringList m_name_filters;
    QString m_window_title;
    bool m_checkbox_enabled = true;
    bool m_checked = false;
    int m_combobox_current_index = 0;
    VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE m_special_mode = VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE_NONE;

private:
    int choose_directory();
    int choose_files();
};
