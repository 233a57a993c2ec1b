#include "jiv/vexq/transfer/vexq_data_transfer_manager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/transfer/internal/vexq_payload.h"

namespace {

constexpr char STRING_LIST_FORMAT[] = "application/x-brenvox_string_list_data";
constexpr char ID_LIST_FORMAT[] = "application/x-brenvox_id_list_data";
constexpr char REGION_ID_LIST_FORMAT[] = "application/x-brenvox_region_id_list_data";
constexpr char INSTANCE_NAME_LIST_FORMAT[] = "application/x-brenvox_instance_name_list_data";
constexpr char ASSIGNMENT_LIST_FORMAT[] = "application/x-brenvox_assignment_list_data";

QClipboard& application_clipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    VEXQ_CHECK(clipboard != NULL);
    return *clipboard;
}

QVariant read_ids(const QMimeData* data, const char* format) {
    if (!data->hasFormat(format)) {
        return {};
    }
    const QList<unsigned> ids = vexq_read_payload<unsigned>(data->data(format));
    return QVariantList(ids.begin(), ids.end());
}

template <typename LIST, typename RECORD>
QVariant read_records(const QMimeData* data, const char* format) {
    if (!data->hasFormat(format)) {
        return {};
    }
    LIST list;
    for (const RECORD& record : vexq_read_payload<RECORD>(data->data(format))) {
        list.insert(record);
    }
    return QVariant::fromValue(list);
}

}  // namespace

VEXQ_DATA_TRANSFER_MANAGER* VEXQ_DATA_TRANSFER_MANAGER::m_instance = nullptr;

VEXQ_DATA_TRANSFER_MANAGER::VEXQ_DATA_TRANSFER_MANAGER() = default;

VEXQ_DATA_TRANSFER_MANAGER::~VEXQ_DATA_TRANSFER_MANAGER() = default;

VEXQ_DATA_TRANSFER_MANAGER* VEXQ_DATA_TRANSFER_MANAGER::get_instance() {
    if (m_instance == nullptr) {
        m_instance = new VEXQ_DATA_TRANSFER_MANAGER;
    }
    return m_instance;
}

// ---- The data being built ----

void VEXQ_DATA_TRANSFER_MANAGER::create_mime_data() {
    m_mime_data = new QMimeData;
}

void VEXQ_DATA_TRANSFER_MANAGER::clear_mime_data() {
    delete m_mime_data.data();
}

QMimeData* VEXQ_DATA_TRANSFER_MANAGER::get_mimedata() const {
    return m_mime_data;
}

QStringList VEXQ_DATA_TRANSFER_MANAGER::get_mime_types() const {
    return m_mime_data ? m_mime_data->formats() : QStringList();
}

QMimeData& VEXQ_DATA_TRANSFER_MANAGER::data_being_built() const {
    VEXQ_CHECK_TEXT(!m_mime_data.isNull(), "m_mime_data != NULL");
    return *m_mime_data;
}

void VEXQ_DATA_TRANSFER_MANAGER::set_transfer_data(const QByteArray& payload, const QString& mime_type) {
    data_being_built().setData(mime_type, payload);
}

void VEXQ_DATA_TRANSFER_MANAGER::set_transfer_data(const QString& text) {
    data_being_built().setText(text);
}

void VEXQ_DATA_TRANSFER_MANAGER::set_transfer_data(const QVariant& image) {
    data_being_built().setImageData(image);
}

// ---- Writers ----

void VEXQ_DATA_TRANSFER_MANAGER::add_text_format(const QString& text) {
    set_transfer_data(text);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_text_format(const QStringList& texts) {
    QString lines;
    for (const QString& text : texts) {
        lines += text + '\n';
    }
    set_transfer_data(lines);
    set_transfer_data(vexq_write_payload(texts), STRING_LIST_FORMAT);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_id_format(const QList<unsigned>& ids) {
    set_transfer_data(vexq_write_payload(ids), ID_LIST_FORMAT);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_region_id_format(const QList<unsigned>& ids) {
    set_transfer_data(vexq_write_payload(ids), REGION_ID_LIST_FORMAT);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_image_format(const QVariant& image) {
    set_transfer_data(image);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_instance_name_format(const VEXQ_INSTANCE_NAME_LIST& names) {
    set_transfer_data(vexq_write_payload(names.get_list()), INSTANCE_NAME_LIST_FORMAT);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_assignment_list_format(const VEXQ_ASSIGNMENT_LIST& assignments) {
    set_transfer_data(vexq_write_payload(assignments.get_list()), ASSIGNMENT_LIST_FORMAT);
}

// ---- Readers ----

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_string_transfer_data(const QMimeData* data) const {
    VEXQ_CHECK(data != NULL);
    return data->hasText() ? data->text() : QVariant();
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_string_list_transfer_data(const QMimeData* data) const {
    if (!data->hasFormat(STRING_LIST_FORMAT)) {
        return get_string_transfer_data(data);
    }
    return QStringList(vexq_read_payload<QString>(data->data(STRING_LIST_FORMAT)));
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_id_list_transfer_data(const QMimeData* data) const {
    return read_ids(data, ID_LIST_FORMAT);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_region_id_list_transfer_data(const QMimeData* data) const {
    return read_ids(data, REGION_ID_LIST_FORMAT);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_image_transfer_data(const QMimeData* data) const {
    VEXQ_CHECK(data != NULL);
    return data->hasImage() ? data->imageData() : QVariant();
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_instance_name_list_transfer_data(const QMimeData* data) const {
    return read_records<VEXQ_INSTANCE_NAME_LIST, VEXQ_INSTANCE_NAME>(data, INSTANCE_NAME_LIST_FORMAT);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_assignment_list_transfer_data(const QMimeData* data) const {
    return read_records<VEXQ_ASSIGNMENT_LIST, VEXQ_ASSIGNMENT>(data, ASSIGNMENT_LIST_FORMAT);
}

QList<QVariant> VEXQ_DATA_TRANSFER_MANAGER::get_all_transfer_data(const QMimeData* data) const {
    VEXQ_CHECK(data != NULL);
    QList<QVariant> all;
    for (const QVariant& value :
         {get_string_transfer_data(data), get_string_list_transfer_data(data), get_id_list_transfer_data(data),
          get_region_id_list_transfer_data(data), get_image_transfer_data(data),
          get_instance_name_list_transfer_data(data), get_assignment_list_transfer_data(data)}) {
        if (value.isValid() && !value.isNull()) {
            all.append(value);
        }
    }
    return all;
}

// ---- The clipboard ----

void VEXQ_DATA_TRANSFER_MANAGER::inserting_to_clipboard(QMimeData* mime_data) {
    VEXQ_CHECK(mime_data != NULL);
    application_clipboard().setMimeData(mime_data, QClipboard::Clipboard);
}

const QMimeData* VEXQ_DATA_TRANSFER_MANAGER::get_mime_data_from_clipboard() const {
    return application_clipboard().mimeData(QClipboard::Clipboard);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::read_clipboard(READER reader) const {
    const QMimeData* data = get_mime_data_from_clipboard();
    return data ? (this->*reader)(data) : QVariant();
}

void VEXQ_DATA_TRANSFER_MANAGER::add_text_format_into_clipboard(const QString& text) {
    add_text_format(text);
    inserting_to_clipboard(m_mime_data);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_text_format_into_clipboard(const QStringList& texts) {
    add_text_format(texts);
    inserting_to_clipboard(m_mime_data);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_id_format_into_clipboard(const QList<unsigned>& ids) {
    add_id_format(ids);
    inserting_to_clipboard(m_mime_data);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_image_format_into_clipboard(const QVariant& image) {
    add_image_format(image);
    inserting_to_clipboard(m_mime_data);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_instance_name_format_into_clipboard(const VEXQ_INSTANCE_NAME_LIST& names) {
    add_instance_name_format(names);
    inserting_to_clipboard(m_mime_data);
}

void VEXQ_DATA_TRANSFER_MANAGER::add_assignment_list_format_into_clipboard(const VEXQ_ASSIGNMENT_LIST& assignments) {
    add_assignment_list_format(assignments);
    inserting_to_clipboard(m_mime_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_string_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_string_transfer_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_string_list_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_string_list_transfer_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_id_list_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_id_list_transfer_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_image_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_image_transfer_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_instance_name_list_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_instance_name_list_transfer_data);
}

QVariant VEXQ_DATA_TRANSFER_MANAGER::get_assignment_list_transfer_data_from_clipboard() const {
    return read_clipboard(&VEXQ_DATA_TRANSFER_MANAGER::get_assignment_list_transfer_data);
}

QList<QVariant> VEXQ_DATA_TRANSFER_MANAGER::get_all_transfer_data_from_clipboard() const {
    const QMimeData* data = get_mime_data_from_clipboard();
    return data ? get_all_transfer_data(data) : QList<QVariant>();
}
