#include <gmock/gmock.h>

#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>

#include "jiv/vexq/actions/vexq_file_filter.h"
#include "jiv/vexq/tests/gui_test.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using FILE_FILTER_IN_A_DIALOG = brenvox_testing::GUI_TEST;

TEST(FILE_FILTER, ListsEachExtensionOnceInTheOrderOfTheKinds) {
    EXPECT_EQ(vexq_create_filter("HDL", {FIO_FILE_VERILOG, FIO_FILE_SYSTEMVERILOG}), "HDL (*.v *.vlg *.verilog *.sv)");
    EXPECT_EQ(vexq_create_filter("", {FIO_FILE_SYSTEMVERILOG, FIO_FILE_VERILOG}), " (*.sv *.v *.vlg *.verilog)");
    EXPECT_EQ(vexq_create_filter("None", {}), "None ()");
}

TEST(FILE_FILTER, SelectsByTraitAndEditor) {
    EXPECT_THAT(vexq_create_filter(FIO_TRAIT_SOURCE, "", FIO_EDITOR_ALL), StartsWith("Source Files (*."));
    EXPECT_THAT(vexq_create_filter(FIO_TRAIT_ALL, "", FIO_EDITOR_ALL), StartsWith("All Files (*.*) (*. *."));
    EXPECT_EQ(vexq_create_filter(FIO_TRAIT_SCRIPT, "Mine", FIO_EDITOR_MEMORY), "Mine ()");
    EXPECT_THAT(vexq_create_filter(FIO_FILE_TYPE_FLAG(FIO_TRAIT_DESIGN | FIO_TRAIT_SCRIPT), "", FIO_EDITOR_TEXT),
                AllOf(StartsWith(" (*."), HasSubstr("*.vhd"), HasSubstr("*.tcl"), EndsWith(")")));
}

// The entry works in a file dialog: Qt reads the patterns between the last pair of parentheses.
TEST_F(FILE_FILTER_IN_A_DIALOG, ShowsExactlyTheMatchingFiles) {
    const QTemporaryDir folder;
    for (const char* name : {"a.v", "b.SV", "c.vhd", "d.verilog", "e.txt", "f.v.bak"}) {
        QFile(folder.filePath(name)).open(QFile::WriteOnly);
    }
    QFileDialog dialog(nullptr, "Open", folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromStdString(vexq_create_filter("HDL", {FIO_FILE_VERILOG, FIO_FILE_SYSTEMVERILOG})));
    const auto* view = dialog.findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    const auto shown = [view] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        names.sort();
        return names;
    };
    EXPECT_TRUE(brenvox_testing::process_until([&] {
        return shown() == QStringList({"a.v", "b.SV", "d.verilog"});
    })) << qPrintable(shown().join(' '));
}

}  // namespace
