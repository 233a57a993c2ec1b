#include <QCheckBox>
#include <QLabel>

#include "jiv/vexq/file_dialog/tests/file_dialog_driver.h"
#include "jiv/vexq/file_dialog/vexq_file_dlg.h"
#include "jiv/vexq/tests/url_catcher.h"
#include "jiv/vexq/tests/window_placement.h"
#include "testing/files.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

using namespace brenvox_testing;

namespace {

using FileDialog = GUI_TEST;

TEST_F(FileDialog, ATypedPatternReplacesTheLastOneAndIsNeverAName) {
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        VEXQ_FILE_DLG dialog;
        dialog.setAcceptMode(mode);
        dialog.setNameFilters({"Verilog (*.v)"});
        dialog.show();
        for (const char* pattern : {"*.txt", "*.txt", "*.log"}) {
            enter_name(dialog, pattern);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.nameFilters(), (QStringList{"Verilog (*.v)", pattern}));
            EXPECT_EQ(dialog.selectedNameFilter(), pattern);
        }
        enter_name(dialog, "new.log");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles(), QStringList(absolute("new.log")));
    }
}

TEST_F(FileDialog, KeepsTheCurrentDirectoryInStepButOutOfTheProgramsFolder) {
    QDir programs(QApplication::applicationDirPath());
    QDir::setCurrent(programs.path());
    VEXQ_FILE_DLG dialog;
    programs.cdUp();
    EXPECT_EQ(QDir::currentPath(), programs.path());
    EXPECT_EQ(dialog.directory().path(), programs.path());

    dialog.findChild<QAbstractButton*>("toParentButton")->click();
    programs.cdUp();
    EXPECT_EQ(QDir::currentPath(), programs.path());
}

TEST_F(FileDialog, RemembersItsGeometryAndOffersHelp) {
    cfg_set_value("vexq_help_url", "https://help.test/");
    URL_CATCHER help;
    {
        VEXQ_FILE_DLG dialog;
        dialog.setWindowTitle("Sources");
        show_and_activate(dialog);
        dialog.resize(701, 503);
        QTest::keyClick(&name_edit(dialog), Qt::Key_F1);
    }
    EXPECT_EQ(help.urls().join(' '), "https://help.test/Sources");
    for (const QString title : {"Other", "Sources"}) {
        VEXQ_FILE_DLG dialog;
        dialog.setWindowTitle(title);
        dialog.show();
        EXPECT_EQ(dialog.size() == QSize(701, 503), title == "Sources");
    }
}

TEST_F(FileDialog, ExtraControlsExistOnlyOnceCreated) {
    VEXQ_FILE_DLG dialog;
    dialog.set_checked(true);
    dialog.enable_checkbox(false);
    dialog.combobox_add_item("lost");
    EXPECT_FALSE(dialog.checked());
    EXPECT_EQ(dialog.combobox_current_index(), -1);

    dialog.create_checkbox("Add");
    dialog.create_combobox("As:");
    dialog.set_checked(true);
    dialog.combobox_add_item("Text");
    dialog.show();
    EXPECT_TRUE(dialog.checked());
    EXPECT_EQ(dialog.combobox_current_index(), 0);
    EXPECT_GT(dialog.get_checkbox()->y(), name_edit(dialog).y());
    EXPECT_GT(dialog.get_combobox()->y(), dialog.get_checkbox()->y());
    EXPECT_LT(dialog.get_combobox_label()->x(), dialog.get_combobox()->x());
}

TEST_F(FileDialog, TheSwitchPutsAnotherDialogInItsPlace) {
    cfg_set_on("use_native_windows_file_dialogs");
    write_file("sub/a.v", "");
    write_file("sub/b.v", "");
    const struct {
        QFileDialog::AcceptMode accept_mode;
        QFileDialog::FileMode file_mode;
        const char* typed;
        QStringList expected;
    } cases[] = {
        {QFileDialog::AcceptSave, QFileDialog::AnyFile, "sub/new.v", {absolute("sub/new.v")}},
        {QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "sub/a.v", {absolute("sub/a.v")}},
        {QFileDialog::AcceptOpen,
         QFileDialog::ExistingFiles,
         R"("sub/a.v" "sub/b.v")",
         {absolute("sub/a.v"), absolute("sub/b.v")}},
        {QFileDialog::AcceptOpen, QFileDialog::Directory, "sub", {absolute("sub")}},
    };
    for (const auto& each : cases) {
        VEXQ_FILE_DLG dialog;
        dialog.setAcceptMode(each.accept_mode);
        dialog.setFileMode(each.file_mode);
        const auto run = [&] { return dialog.exec(); };
        EXPECT_EQ(with_user(run, [&](QFileDialog& window) { enter_name(window, each.typed); }), 1);
        EXPECT_EQ(dialog.directory().dirName() == "sub", each.file_mode == QFileDialog::Directory);
        EXPECT_EQ(with_user(run, [&](QFileDialog& window) { EXPECT_NE(&window, &dialog); }), 0);
        EXPECT_EQ(dialog.selectedFiles(), each.expected);
    }
}

class FileDialogOnScreen : public PLACING_TEST {
protected:
    static QRect opening_place() {
        VEXQ_FILE_DLG dialog;
        dialog.setWindowTitle("Sources");
        show_and_activate(dialog);
        return dialog.geometry();
    }
};

TEST_F(FileDialogOnScreen, KeepsThePlaceWhereItWasLastShown) {
    QRect shown;
    {
        VEXQ_FILE_DLG dialog;
        dialog.setWindowTitle("Sources");
        show_and_activate(dialog);
        place(dialog, {100, 100}, {700, 500});
        escape(dialog);
        show_and_activate(dialog);
        shown = place(dialog, {500, 300}, {900, 600});
        escape(dialog);
    }
    {
        VEXQ_FILE_DLG never_shown;
        never_shown.setWindowTitle("Sources");
    }
    EXPECT_EQ(opening_place(), shown);

    cfg_set_on("use_native_windows_file_dialogs");
    {
        VEXQ_FILE_DLG in_front_of_another;
        in_front_of_another.setWindowTitle("Sources");
        EXPECT_EQ(with_user([&] { return in_front_of_another.exec(); }, [](QFileDialog&) {}), 0);
    }
    cfg_set_off("use_native_windows_file_dialogs");
    EXPECT_EQ(opening_place(), shown) << "a dialog that never showed changed the place";
}

}  // namespace
