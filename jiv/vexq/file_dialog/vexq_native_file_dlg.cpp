#include "jiv/vexq/file_dialog/vexq_native_file_dlg.h"

#include "jiv/vexq/file_dialog/internal/vexq_native_file_dlg_impl.h"
#include "jiv/vexq/internal/vexq_check.h"

VEXQ_NATIVE_FILE_DLG::VEXQ_NATIVE_FILE_DLG(QWidget* parent)
    : m_impl(std::make_unique<VEXQ_NATIVE_FILE_DLG_IMPL>(parent)) {}

VEXQ_NATIVE_FILE_DLG::~VEXQ_NATIVE_FILE_DLG() = default;

VEXQ_NATIVE_FILE_DLG_IMPL& VEXQ_NATIVE_FILE_DLG::impl() const {
    VEXQ_CHECK(m_impl != NULL);
    return *m_impl;
}

int VEXQ_NATIVE_FILE_DLG::exec() {
    return impl().exec();
}

QStringList VEXQ_NATIVE_FILE_DLG::selectedFiles() const {
    return impl().m_selected_files;
}

QString VEXQ_NATIVE_FILE_DLG::selectedNameFilter() const {
    return impl().m_selected_name_filter;
}

QString VEXQ_NATIVE_FILE_DLG::selectedFilter() const {
    return selectedNameFilter();
}

bool VEXQ_NATIVE_FILE_DLG::checked() const {
    return impl().m_checked;
}

int VEXQ_NATIVE_FILE_DLG::combobox_current_index() const {
    return impl().m_combobox_current_index;
}

void VEXQ_NATIVE_FILE_DLG::selectFile(const QString& file) {
    impl().m_selected_file = file;
}

void VEXQ_NATIVE_FILE_DLG::setDirectory(const QString& directory) {
    impl().m_directory = directory;
}

void VEXQ_NATIVE_FILE_DLG::selectNameFilter(const QString& filter) {
    impl().m_selected_name_filter = filter;
}

void VEXQ_NATIVE_FILE_DLG::selectFilter(const QString& filter) {
    selectNameFilter(filter);
}

void VEXQ_NATIVE_FILE_DLG::setNameFilters(const QStringList& filters) {
    impl().m_name_filters = filters;
}

void VEXQ_NATIVE_FILE_DLG::setFilters(const QStringList& filters) {
    setNameFilters(filters);
}

void VEXQ_NATIVE_FILE_DLG::setAcceptMode(QFileDialog::AcceptMode mode) {
    impl().m_accept_mode = mode;
}

void VEXQ_NATIVE_FILE_DLG::setDefaultSuffix(const QString& suffix) {
    impl().m_default_suffix = suffix;
}

void VEXQ_NATIVE_FILE_DLG::setFileMode(QFileDialog::FileMode mode) {
    impl().m_file_mode = mode;
}

void VEXQ_NATIVE_FILE_DLG::setOption(QFileDialog::Option option, bool on) {
    VEXQ_CHECK(m_impl != nullptr);
    m_impl->m_options.setFlag(option, on);
}

void VEXQ_NATIVE_FILE_DLG::setOptions(QFileDialog::Options options) {
    VEXQ_CHECK(m_impl != nullptr);
    m_impl->m_options = options;
}

void VEXQ_NATIVE_FILE_DLG::setWindowTitle(const QString& title) {
    impl().m_window_title = title;
}

void VEXQ_NATIVE_FILE_DLG::setWindowIcon(const QIcon& /*icon*/) {
    VEXQ_CHECK(m_impl != NULL);
}

QWidget* VEXQ_NATIVE_FILE_DLG::parentWidget() const {
    return impl().m_parent;
}

void VEXQ_NATIVE_FILE_DLG::set_special_mode(SPECIAL_MODE mode) {
    impl().m_special_mode = mode;
    switch (mode) {
        case SPECIAL_MODE_OPEN:
            setAcceptMode(QFileDialog::AcceptOpen);
            break;
        case SPECIAL_MODE_SAVE_ADD_TO_PROJECT:
        case SPECIAL_MODE_SAVE_NEW_PROJECT:
        case SPECIAL_MODE_EXPORT:
            setAcceptMode(QFileDialog::AcceptSave);
            break;
        case SPECIAL_MODE_NONE:
            break;
    }
}

void VEXQ_NATIVE_FILE_DLG::enable_checkbox(bool enable) {
    impl().m_checkbox_enabled = enable;
}

void VEXQ_NATIVE_FILE_DLG::set_checked(bool checked) {
    impl().m_checked = checked;
}
