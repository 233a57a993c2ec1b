#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "jiv/vexq/transfer/vexq_assignment.h"
#include "jiv/vexq/transfer/vexq_instance_name.h"
#include "jiv/vexq/vexq_export.h"

class QMimeData;

// Builds the data of a copy or a drag, in several formats at once, and reads those formats back.
//
//     VEXQ_DATA_TRANSFER_MANAGER* manager = VEXQ_DATA_TRANSFER_MANAGER::get_instance();
//     manager->create_mime_data();
//     manager->add_instance_name_format(names);
//     manager->add_text_format_into_clipboard(text);
//
// GUI thread only. The payloads are described in docs/jiv_vexq.md.
class VEXQ_EXPORT VEXQ_DATA_TRANSFER_MANAGER {
public:
    // The one manager of the process, which is never destroyed.
    static VEXQ_DATA_TRANSFER_MANAGER* get_instance();

    // Begins new, empty data, which the clipboard or a drag must take over. The previous data is left to its owner.
    void create_mime_data();
    // Null before the first create_mime_data, and once the data's owner has deleted it.
    QMimeData* get_mimedata() const;
    QStringList get_mime_types() const;

    // ---- Writers: each is an internal error while there is no data ----

    void add_text_format(const QString& text);
    // Adds the list, and as plain text each string followed by a newline.
    void add_text_format(const QStringList& texts);
    void add_id_format(const QList<unsigned>& ids);
    void add_region_id_format(const QList<unsigned>& ids);
    void add_image_format(const QVariant& image);
    void add_instance_name_format(const VEXQ_INSTANCE_NAME_LIST& names);
    void add_assignment_list_format(const VEXQ_ASSIGNMENT_LIST& assignments);

    // The same, after which the clipboard owns the data. Formats added later land in what the clipboard holds.
    void add_text_format_into_clipboard(const QString& text);
    void add_text_format_into_clipboard(const QStringList& texts);
    void add_id_format_into_clipboard(const QList<unsigned>& ids);
    void add_image_format_into_clipboard(const QVariant& image);
    void add_instance_name_format_into_clipboard(const VEXQ_INSTANCE_NAME_LIST& names);
    void add_assignment_list_format_into_clipboard(const VEXQ_ASSIGNMENT_LIST& assignments);

    // ---- Readers: an absent format gives an invalid variant, a damaged payload its complete records ----

    QVariant get_string_transfer_data(const QMimeData* data) const;
    // A QStringList; without that format, the plain text as a QString.
    QVariant get_string_list_transfer_data(const QMimeData* data) const;
    // Each a QVariantList of unsigned values.
    QVariant get_id_list_transfer_data(const QMimeData* data) const;
    QVariant get_region_id_list_transfer_data(const QMimeData* data) const;
    QVariant get_image_transfer_data(const QMimeData* data) const;
    QVariant get_instance_name_list_transfer_data(const QMimeData* data) const;
    QVariant get_assignment_list_transfer_data(const QMimeData* data) const;
    // What the readers above find, in their order. Plain text alone therefore comes twice.
    QList<QVariant> get_all_transfer_data(const QMimeData* data) const;

    QVariant get_string_transfer_data_from_clipboard() const;
    QVariant get_string_list_transfer_data_from_clipboard() const;
    QVariant get_id_list_transfer_data_from_clipboard() const;
    QVariant get_image_transfer_data_from_clipboard() const;
    QVariant get_instance_name_list_transfer_data_from_clipboard() const;
    QVariant get_assignment_list_transfer_data_from_clipboard() const;
    QList<QVariant> get_all_transfer_data_from_clipboard() const;

protected:
    // Deletes the data, which nobody may have taken over.
    void clear_mime_data();
    const QMimeData* get_mime_data_from_clipboard() const;
    void inserting_to_clipboard(QMimeData* mime_data);
    void set_transfer_data(const QByteArray& payload, const QString& mime_type);
    void set_transfer_data(const QString& text);
    void set_transfer_data(const QVariant& image);

private:
    using READER = QVariant (VEXQ_DATA_TRANSFER_MANAGER::*)(const QMimeData*) const;

    VEXQ_DATA_TRANSFER_MANAGER();
    ~VEXQ_DATA_TRANSFER_MANAGER();

    QMimeData& data_being_built() const;
    QVariant read_clipboard(READER reader) const;

    static VEXQ_DATA_TRANSFER_MANAGER* m_instance;
    QPointer<QMimeData> m_mime_data;
};
