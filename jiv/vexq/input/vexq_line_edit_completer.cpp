#include "jiv/vexq/input/vexq_line_edit_completer.h"

#include <QDebug>

#include "jiv/vexq/file_dialog/internal/vexq_name_filter.h"
#include "trelk/nuk/gen/paths/gen_project.h"

VEXQ_LINE_EDIT_COMPLETER::VEXQ_LINE_EDIT_COMPLETER(QObject* parent)
    : QCompleter(parent), m_base_directory(QDir(QString::fromStdString(gen_get_project_dir_path())).absolutePath()) {
    setModel(&m_model);
    m_model.setReadOnly(true);
    m_model.setResolveSymlinks(true);
    m_model.setNameFilterDisables(false);
    m_model.setRootPath("");  // a model without a root reads no directory
    connect(&m_model, &QFileSystemModel::directoryLoaded, this, &VEXQ_LINE_EDIT_COMPLETER::resume_completion);
}

VEXQ_LINE_EDIT_COMPLETER::~VEXQ_LINE_EDIT_COMPLETER() = default;

void VEXQ_LINE_EDIT_COMPLETER::set_file_mode(QFileDialog::FileMode mode) {
    const QDir::Filters directories = QDir::Dirs | QDir::Drives | QDir::AllDirs | QDir::NoDotAndDotDot;
    m_model.setFilter(mode == QFileDialog::Directory ? directories : directories | QDir::Files);
}

void VEXQ_LINE_EDIT_COMPLETER::set_filters(const QStringList& filters) {
    QStringList patterns;
    for (const QString& filter : filters) {
        patterns += vexq_get_filter_patterns(filter);
    }
    m_model.setNameFilters(patterns);
}

QString VEXQ_LINE_EDIT_COMPLETER::pathFromIndex(const QModelIndex& index) const {
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    return QDir::toNativeSeparators(m_last_input_relative ? m_base_directory.relativeFilePath(path) : path);
}

QStringList VEXQ_LINE_EDIT_COMPLETER::splitPath(const QString& path) const {
    const QChar separator = QDir::separator();
    m_last_input_relative = QDir::isRelativePath(path);
    const QString whole = m_last_input_relative ? m_base_directory.path() + separator + path : path;
    const QString clean = QDir::toNativeSeparators(QDir::cleanPath(whole));
    const bool lists_contents = QDir::toNativeSeparators(path).endsWith(separator);

    QStringList parts = clean.split(separator, Qt::SkipEmptyParts);
    if (whole.startsWith(separator)) {
        parts.prepend(separator);
    }
    if (lists_contents) {
        parts.append(QString());
    }

    // Asking for the index teaches the model the way there, which a pasted or relative path has skipped.
    const QString directory = lists_contents ? clean : QFileInfo(clean).path();
    const bool unread = m_model.canFetchMore(m_model.index(directory));
    if (unread || directory != m_awaited_directory) {
        m_awaited_directory = unread && m_last_input_relative ? directory : QString();
    }

    qDebug() << "Clean Path" << clean;
    qDebug() << "PathList" << parts;
    return parts;
}

// The model reads directories in the background. QCompleter takes up the completion again for absolute input only.
void VEXQ_LINE_EDIT_COMPLETER::resume_completion(const QString& loaded_directory) {
    if (loaded_directory != m_awaited_directory) {
        return;
    }
    m_awaited_directory.clear();
    if (widget() != nullptr && widget()->hasFocus() && !completionPrefix().isEmpty()) {
        complete();
    }
}
