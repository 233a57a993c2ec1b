#include "jiv/vexq/input/vexq_line_edit_browse_button.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>
#include <utility>

#include "jiv/vexq/file_dialog/vexq_native_file_dlg.h"
#include "jiv/vexq/input/vexq_line_edit_completer.h"
#include "trelk/nuk/gen/paths/gen_temp.h"

namespace {

// A final name is taken for a file, and dropped, when it has an extension and is not in fact a directory.
QString start_folder(const QString& path) {
    const QFileInfo entry(path);
    return entry.suffix().isEmpty() || entry.isDir() ? path : entry.path();
}

}  // namespace

VEXQ_LINE_EDIT_BROWSE_BUTTON::VEXQ_LINE_EDIT_BROWSE_BUTTON(QWidget* parent, Qt::WindowFlags flags, bool use_completer)
    : QWidget(parent, flags),
      m_completer(new VEXQ_LINE_EDIT_COMPLETER(this)),
      m_line_edit(new QLineEdit(this)),
      m_browse_button(new QToolButton(this)) {
    m_line_edit->installEventFilter(this);
    setFocusProxy(m_line_edit);
    if (use_completer) {
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        m_line_edit->setCompleter(m_completer);
    }
    m_browse_button->setText("...");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_line_edit);
    layout->addWidget(m_browse_button);

    connect(m_line_edit, &QLineEdit::editingFinished, this, &VEXQ_LINE_EDIT_BROWSE_BUTTON::editing_finished);
    connect(m_line_edit, &QLineEdit::textChanged, this, &VEXQ_LINE_EDIT_BROWSE_BUTTON::text_changed);
    connect(m_browse_button, &QToolButton::clicked, this, &VEXQ_LINE_EDIT_BROWSE_BUTTON::browse_clicked);
}

QString VEXQ_LINE_EDIT_BROWSE_BUTTON::text() const {
    return m_line_edit->text();
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::set_text(const QString& text) {
    m_line_edit->setText(text);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::clear() {
    m_line_edit->clear();
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::set_file_mode(QFileDialog::FileMode mode) {
    m_file_mode = mode;
    m_completer->set_file_mode(mode);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::set_file_filter(const QStringList& filter) {
    m_file_filter = filter;
    m_completer->set_filters(filter);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::disconnect_browse_button() {
    disconnect(m_browse_button, &QToolButton::clicked, this, &VEXQ_LINE_EDIT_BROWSE_BUTTON::browse_clicked);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::browse_clicked(bool /*checked*/) {
    const QScopedValueRollback browsing(m_browsing, true);
    if (m_use_browse_clicked_signal) {
        Q_EMIT browse_clicked_signal();
        return;
    }

    VEXQ_NATIVE_FILE_DLG dialog(this);
    configure(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    enter_chosen_path(dialog.selectedFiles().front());
    Q_EMIT editing_finished();
    Q_EMIT browse_editing_finished();
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::configure(VEXQ_NATIVE_FILE_DLG& dialog) {
    dialog.setFileMode(m_file_mode);
    dialog.setOptions(m_options);
    dialog.setAcceptMode(m_accept_mode);
    dialog.setWindowTitle(m_file_title);
    dialog.setNameFilters(m_file_filter);
    dialog.setDirectory(start_folder(std::exchange(m_initial_dir, {})));
    dialog.setDefaultSuffix(m_default_suffix);
    dialog.selectFile(m_selected_file);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::enter_chosen_path(const QString& path) {
    const QString uniform = QString::fromStdString(gen_sync_path_separators(path.toStdString()));
    set_text(m_basename_only ? QFileInfo(uniform).completeBaseName() : uniform);
}

bool VEXQ_LINE_EDIT_BROWSE_BUTTON::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_line_edit && event->type() == QEvent::FocusOut && !m_browsing) {
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        qDebug() << "Focus out geometry" << rect() << "pos" << QCursor::pos() << "mapFromGlobal" << pointer;
        if (!rect().contains(pointer)) {
            qDebug("Forwarding Sending FocusOut event");
            QCoreApplication::sendEvent(this, event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VEXQ_LINE_EDIT_BROWSE_BUTTON::keyPressEvent(QKeyEvent* event) {
    if (m_use_return_pressed_signal && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT return_pressed();
    } else {
        QWidget::keyPressEvent(event);
    }
}
