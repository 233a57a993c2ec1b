#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/transfer/vexq_data_transfer_manager.h"
#include "testing/internal_error.h"

using namespace brenvox_testing;

namespace {

VEXQ_DATA_TRANSFER_MANAGER& manager() {
    return *VEXQ_DATA_TRANSFER_MANAGER::get_instance();
}

QString format(const char* kind) {
    return QString("application/x-brenvox_%1_list_data").arg(kind);
}

void copy_every_format() {
    VEXQ_INSTANCE_NAME_LIST names;
    names.insert({"é|u", VEXQ_INSTANCE_NAME_TWO_DIMENSIONS, true, 9, 1, 2, 3, 4, 5, "placed", "cell"});
    VEXQ_ASSIGNMENT_LIST assignments;
    assignments.insert({"1", "2", "3", "4", false, "5", "6", "7"});

    manager().create_mime_data();
    manager().add_text_format(QStringList{"a", "b"});
    manager().add_id_format({1, 0xFFFFFFFF});
    manager().add_region_id_format({7});
    manager().add_instance_name_format(names);
    manager().add_assignment_list_format_into_clipboard(assignments);
}

using DataTransfer = GUI_TEST;

TEST_F(DataTransfer, EveryFormatComesBackInOrder) {
    copy_every_format();
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    manager().add_image_format_into_clipboard(image);

    const QList<QVariant> all = manager().get_all_transfer_data_from_clipboard();
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all.mid(0, 5),
              (QVariantList{"a\nb\n", QStringList{"a", "b"}, QVariantList{1U, 0xFFFFFFFFU}, QVariantList{7U}, image}));

    const VEXQ_INSTANCE_NAME name = all[5].value<VEXQ_INSTANCE_NAME_LIST>().get_list().value(0);
    unsigned bounds[4];
    name.get_first_dimension(bounds[0], bounds[1]);
    name.get_second_dimension(bounds[2], bounds[3]);
    EXPECT_EQ(std::tuple(name.get_hpath(), name.get_type(), name.is_macrofunction(), name.get_name_flag()),
              std::tuple("é|u", VEXQ_INSTANCE_NAME_TWO_DIMENSIONS, true, 9U));
    EXPECT_EQ(std::vector(bounds, bounds + 4), (std::vector<unsigned>{1, 2, 3, 4}));
    EXPECT_EQ(std::tuple(name.get_filter_type(), name.get_tov_checkpoint(), name.get_tov_object_type()),
              std::tuple(0U, "", ""));

    const VEXQ_ASSIGNMENT row = all[6].value<VEXQ_ASSIGNMENT_LIST>().get_list().value(0);
    EXPECT_EQ(row.text_1 + row.text_2 + row.text_3 + row.text_4 + row.text_5 + row.text_6 + row.text_7, "1234567");
    EXPECT_FALSE(row.flag);
}

TEST_F(DataTransfer, AbsentFormatsAreLeftOutButEmptyListsAreNot) {
    EXPECT_FALSE(manager().get_id_list_transfer_data_from_clipboard().isValid());
    EXPECT_TRUE(manager().get_all_transfer_data_from_clipboard().isEmpty());

    manager().create_mime_data();
    manager().add_text_format_into_clipboard("plain");
    manager().add_id_format({});
    EXPECT_EQ(manager().get_all_transfer_data_from_clipboard(),
              (QVariantList{"plain", "plain", QVariant(QVariantList())}));
}

TEST_F(DataTransfer, ADamagedPayloadGivesItsCompleteRecords) {
    copy_every_format();
    const QByteArray record = manager().get_mimedata()->data(format("instance_name"));
    QList<QByteArray> tails = {QByteArray::fromHex("fffffff00041"), QByteArray::fromHex("0000000141") + record};
    for (int length = 1; length < record.size(); ++length) {
        tails.append(record.left(length));
    }
    for (const QByteArray& tail : tails) {
        QMimeData data;
        data.setData(format("instance_name"), record + tail);
        const QVariant names = manager().get_instance_name_list_transfer_data(&data);
        EXPECT_EQ(names.value<VEXQ_INSTANCE_NAME_LIST>().get_list().size(), 1) << tail.toHex().constData();
    }
}

TEST_F(DataTransfer, WritingAndReadingNeedData) {
    EXPECT_INTERNAL_ERROR(manager().add_id_format({1}), "m_mime_data != NULL");
    EXPECT_INTERNAL_ERROR(manager().get_all_transfer_data(nullptr), "data != NULL");
}

class DataTransferOnX : public X_GUI_TEST {
protected:
    // What another program reads from the clipboard, unpacked by Python.
    std::string unpacked(const char* kind, const char* layout) {
        CHILD_PROCESS reader({"xclip", "-o", "-selection", "clipboard", "-t", format(kind).toStdString()},
                             {.environment = m_x.environment()});
        EXPECT_TRUE(process_until([&] { return !reader.is_running(); }));
        return output_of({"python3", "-c",
                          "import struct, sys\n"
                          "fields = struct.unpack(sys.argv[1], sys.stdin.buffer.read())\n"
                          "print(*(f.decode('utf-16-be') if type(f) is bytes else f for f in fields), end='')",
                          layout},
                         {.input = reader.wait().out});
    }
};

TEST_F(DataTransferOnX, OtherProgramsReadThePayloadsAndMayTakeTheClipboard) {
    copy_every_format();
    EXPECT_EQ(unpacked("string", ">I2sI2s"), "2 a 2 b");
    EXPECT_EQ(unpacked("id", ">II"), "1 4294967295");
    EXPECT_EQ(unpacked("region_id", ">I"), "7");
    EXPECT_EQ(unpacked("instance_name", ">I6si?5I"), "6 é|u 2 True 9 1 2 3 4");
    EXPECT_EQ(unpacked("assignment", ">I2sI2sI2sI2s?I2sI2sI2s"), "2 1 2 2 2 3 2 4 False 2 5 2 6 2 7");

    const CHILD_PROCESS owner({"xclip", "-quiet", "-selection", "clipboard"},
                              {.environment = m_x.environment(), .input = "theirs"});
    ASSERT_TRUE(process_until([] { return manager().get_mimedata() == nullptr; }));
    EXPECT_TRUE(manager().get_mime_types().isEmpty());
    EXPECT_EQ(manager().get_string_transfer_data_from_clipboard().toString(), "theirs");
}

}  // namespace
