#pragma once

#include <QFileDialog>
#include <string>

#include "jiv/vexq/vexq_export.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The framework's QFileDialog. It remembers its geometry (restored at the first show, saved after each showing; a
// dialog that is never shown leaves it alone), opens help on F1, takes a typed name with "*" as a filter,
// and can carry one extra check box and one extra combo box. It starts in the process's current directory, and
// CHANGES that directory to every folder that the user enters.
//
// With the INI switch use_native_windows_file_dialogs on, exec() shows the desktop's dialog instead, without these
// additions. GUI thread only.
class VEXQ_EXPORT VEXQ_FILE_DLG : public QFileDialog {
    Q_OBJECT

public:
    explicit VEXQ_FILE_DLG(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_FILE_DLG() override;

    // Hides the function of QFileDialog, which knows nothing of the desktop dialog's answer.
    QStringList selectedFiles() const;

    // Each adds a row below the standard controls. The dialog owns the widgets.
    void create_checkbox(const char* text);
    void create_combobox(const char* label);

    // Without the widget concerned these do nothing, or return -1, false or null.
    void combobox_add_item(const char* text);
    int combobox_current_index() const;
    bool checked() const;
    void set_checked(bool checked);
    void enable_checkbox(bool enable);
    QCheckBox* get_checkbox() const { return m_checkbox; }
    QComboBox* get_combobox() const { return m_combobox; }
    QLabel* get_combobox_label() const { return m_combobox_label; }

public Q_SLOTS:
    int exec() override;
    void f1_help();

protected Q_SLOTS:
    void set_cwd(const QString& directory);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void accept() override;

    // The window title, unless a derived dialog names another topic.
    virtual std::string get_help_topic_string();

    // Makes a pattern in the edit the current filter. Any other text is accepted, if `accept` says so.
    void accept_impl(QLineEdit* edit, bool accept);
    // Saves (true) or restores (false) the geometry.
    void restore_save_geometry(bool save);

private:
    void start_in_current_directory();
    void save_shown_geometry();
    void add_row(QWidget* label, QWidget* field);
    QStringList ask_desktop_dialog();
    QStringList ask_desktop_for_one_file();

    QCheckBox* m_checkbox = nullptr;
    QComboBox* m_combobox = nullptr;
    QLabel* m_combobox_label = nullptr;
    bool m_restore_geometry = true;
    bool m_is_shown_unsaved = false;
    QStringList m_initial_name_filters;  // as they stood at the first accept
    QStringList m_selected_files;        // the desktop dialog's last answer
};
