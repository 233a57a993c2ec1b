#pragma once

#include <QFileDialog>
#include <QWidget>

#include "jiv/vexq/vexq_export.h"

class QLineEdit;
class QToolButton;
class VEXQ_LINE_EDIT_COMPLETER;
class VEXQ_NATIVE_FILE_DLG;

// A field for a path: a line edit, and a "..." button that fills it from a VEXQ_NATIVE_FILE_DLG.
// Works under a plain QApplication too.
class VEXQ_EXPORT VEXQ_LINE_EDIT_BROWSE_BUTTON : public QWidget {
    Q_OBJECT

public:
    explicit VEXQ_LINE_EDIT_BROWSE_BUTTON(QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                                          bool use_completer = false);

    QString text() const;
    void set_text(const QString& text);
    void clear();

    QLineEdit* get_line_edit() const { return m_line_edit; }
    QToolButton* get_browse_button() const { return m_browse_button; }

    // ---- The dialog. File mode and filter also serve the completer. ----

    // Not DirectoryOnly. Of several chosen files the first is taken.
    void set_file_mode(QFileDialog::FileMode mode);
    void set_file_filter(const QStringList& filter);
    void set_accept_mode(QFileDialog::AcceptMode mode) { m_accept_mode = mode; }
    void set_options(QFileDialog::Options options) { m_options = options; }
    void set_option(QFileDialog::Option option, bool on = true) { m_options.setFlag(option, on); }
    void set_file_title(const QString& title) { m_file_title = title; }
    // Where the next directory chooser starts, and only that one. A final name with an extension is dropped.
    void set_initial_dir(const QString& directory) { m_initial_dir = directory; }
    void set_default_suffix(const QString& suffix) { m_default_suffix = suffix; }
    // Preselected in every file dialog, which starts in its directory.
    void select_file(const QString& file) { m_selected_file = file; }
    // Enters the chosen file without directory and extension.
    void set_basename_only(bool on) { m_basename_only = on; }

    // ---- For owners that do more themselves. None of these can be undone. ----

    // The button emits browse_clicked_signal instead of opening the dialog.
    void use_browse_clicked_signal() { m_use_browse_clicked_signal = true; }
    // Return and Enter emit return_pressed and go no further.
    void use_return_pressed_signal() { m_use_return_pressed_signal = true; }
    void disconnect_browse_button();

    // Passes the line edit's loss of focus on to this widget, unless the pointer is on it or it is browsing.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void editing_finished();
    void browse_clicked_signal();
    void return_pressed();
    // Follows editing_finished when the path came from the dialog.
    void browse_editing_finished();
    void text_changed(const QString& text);

public Q_SLOTS:
    virtual void browse_clicked(bool checked = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void configure(VEXQ_NATIVE_FILE_DLG& dialog);
    void enter_chosen_path(const QString& path);

    VEXQ_LINE_EDIT_COMPLETER* m_completer;
    QLineEdit* m_line_edit;
    QToolButton* m_browse_button;
    bool m_use_browse_clicked_signal = false;
    bool m_use_return_pressed_signal = false;
    bool m_browsing = false;
    bool m_basename_only = false;
    QFileDialog::AcceptMode m_accept_mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode m_file_mode = QFileDialog::AnyFile;
    QFileDialog::Options m_options;
    QStringList m_file_filter;
    QString m_file_title;
    QString m_initial_dir;
    QString m_default_suffix;
    QString m_selected_file;
};
