#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include "jiv/vexq/file_dialog/tests/file_dialog_driver.h"
#include "jiv/vexq/file_dialog/vexq_export_dlg.h"
#include "jiv/vexq/tests/prompt_recorder.h"
#include "testing/files.h"
#include "testing/internal_error.h"

using namespace brenvox_testing;
using enum VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE;

namespace {

class NativeFileDialog : public GUI_TEST {
protected:
    NativeFileDialog() {
        for (const char* name : {"a b.v", "größe.txt", "Makefile", "sub dir/inner.v"}) {
            write_file(name, "");
        }
    }

    int run(const std::function<void(QFileDialog&)>& user) {
        return with_user([this] { return m_dialog.exec(); }, user);
    }

    // Enters the name and agrees to every message box. Returns how many there were.
    int boxes_after_entering(const QString& name) {
        int boxes = 0;
        m_result = run([&](QFileDialog& window) {
            MODAL_DRIVER driver([&](QWidget& modal) {
                auto& box = dynamic_cast<QMessageBox&>(modal);
                ++boxes;
                (box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes) : box.button(QMessageBox::Ok))->click();
            });
            name_edit(window).setText(name);
            static_cast<QDialog&>(window).accept();
        });
        return boxes;
    }

    VEXQ_NATIVE_FILE_DLG m_dialog;
    int m_result = -1;
};

bool comes_to_list(QFileDialog& window, int rows) {
    auto* view = window.findChild<QListView*>("listView");
    return process_until([&] { return view->model()->rowCount(view->rootIndex()) == rows; });
}

TEST_F(NativeFileDialog, ChoosesSeveralFilesAndKeepsThemAfterACancel) {
    m_dialog.setFileMode(QFileDialog::ExistingFiles);
    m_dialog.setDirectory(absolute("sub dir"));  // not for the file modes
    const QStringList expected = {absolute("größe.txt"), absolute("a b.v"), absolute("Makefile")};
    EXPECT_EQ(run([](QFileDialog& window) { enter_name(window, R"("größe.txt" "a b.v" "Makefile")"); }), 1);
    EXPECT_EQ(m_dialog.selectedFiles(), expected);
    EXPECT_EQ(run([](QFileDialog&) {}), 0);
    EXPECT_EQ(m_dialog.selectedFiles(), expected);
}

TEST_F(NativeFileDialog, ChoosesADirectoryAndStartsThereNextTime) {
    m_dialog.setFileMode(QFileDialog::Directory);
    m_dialog.setDirectory(QDir::currentPath());
    EXPECT_EQ(run([](QFileDialog& window) { enter_name(window, "sub dir"); }), 1);
    EXPECT_EQ(m_dialog.selectedFiles(), QStringList(absolute("sub dir")));
    EXPECT_EQ(run([](QFileDialog& window) { EXPECT_EQ(window.directory().path(), absolute("sub dir")); }), 0);
}

TEST_F(NativeFileDialog, StartsAtThePreselectedFileIfItsFolderExists) {
    m_dialog.selectFile("sub dir/new");
    m_dialog.setDefaultSuffix("v");
    EXPECT_EQ(run([](QFileDialog& window) { enter_name(window, name_edit(window).text()); }), 1);
    EXPECT_EQ(m_dialog.selectedFiles(), QStringList(absolute("sub dir/new.v")));

    m_dialog.selectFile("missing/new");
    EXPECT_EQ(run([](QFileDialog&) { ADD_FAILURE() << "shown"; }), 0);
}

TEST_F(NativeFileDialog, FiltersTheListAndReturnsTheCallersFilterText) {
    m_dialog.setNameFilters({"Text (*.txt)", "", "*.v;*.txt", "All  files (*.*)"});
    m_dialog.selectNameFilter("*.v;*.txt");
    run([](QFileDialog& window) {
        EXPECT_TRUE(comes_to_list(window, 3));
        choose_next_type(window);
        EXPECT_TRUE(comes_to_list(window, 4)) << "a name without a dot is among all files";
        enter_name(window, "Makefile");
    });
    EXPECT_EQ(m_dialog.selectedNameFilter(), "All  files (*.*)");
}

TEST_F(NativeFileDialog, TheNameFollowsTheTypeInSpecialModesOnly) {
    const struct {
        VEXQ_NATIVE_FILE_DLG::SPECIAL_MODE mode;
        const char *filter, *typed, *expected;
    } cases[] = {
        {SPECIAL_MODE_EXPORT, "Text (*.txt *.log)", "top.v", "top.txt"},
        {SPECIAL_MODE_EXPORT, "Text (*.txt)", "top", "top.txt"},
        {SPECIAL_MODE_EXPORT, "Text (*.txt)", "", ""},
        {SPECIAL_MODE_EXPORT, "All files (*.*)", "top.v", "top.v"},
        {SPECIAL_MODE_EXPORT, "*.txt", "top.v", "top.v"},
        {SPECIAL_MODE_OPEN, "Text (*.txt)", "a b.v", "a b.txt"},
        {SPECIAL_MODE_NONE, "Text (*.txt)", "top.v", "top.v"},
    };
    for (const auto& each : cases) {
        m_dialog.setAcceptMode(QFileDialog::AcceptSave);
        m_dialog.set_special_mode(each.mode);
        m_dialog.setNameFilters({"Verilog (*.v)", each.filter});
        run([&](QFileDialog& window) {
            name_edit(window).setText(each.typed);
            choose_next_type(window);
            EXPECT_EQ(name_edit(window).text(), each.expected) << each.filter << ' ' << each.mode;
        });
    }
}

TEST_F(NativeFileDialog, ReadsTheExtraControlsBackAfterCancel) {
    for (const auto mode : {SPECIAL_MODE_OPEN, SPECIAL_MODE_SAVE_ADD_TO_PROJECT, SPECIAL_MODE_SAVE_NEW_PROJECT}) {
        m_dialog.set_special_mode(mode);
        m_dialog.set_checked(true);
        run([&](QFileDialog& window) {
            window.findChild<QCheckBox*>("15936")->click();
            if (auto* open_as = window.findChild<QComboBox*>("15934")) {
                open_as->setCurrentText("Text");
            }
        });
        EXPECT_EQ(m_dialog.checked(), mode == SPECIAL_MODE_OPEN) << "which alone starts unchecked";
        EXPECT_EQ(m_dialog.combobox_current_index(), 1);
    }
    m_dialog.enable_checkbox(false);
    run([](QFileDialog& window) { EXPECT_EQ(window.findChild<QCheckBox*>(), nullptr); });
}

TEST_F(NativeFileDialog, OnlyASpecialModeMovesTheCurrentDirectory) {
    const QString start = QDir::currentPath();
    const auto enter_folder = [](QFileDialog& window) { enter_name(window, "sub dir"); };
    run(enter_folder);
    EXPECT_EQ(QDir::currentPath(), start);
    m_dialog.set_special_mode(SPECIAL_MODE_OPEN);
    run(enter_folder);
    EXPECT_EQ(QDir::currentPath(), start + "/sub dir");
}

TEST_F(NativeFileDialog, AsksBeforeOverwritingAndRefusesWhatIsMissing) {
    m_dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(boxes_after_entering("a b.v"), 1);
    EXPECT_EQ(m_result, 1);
    EXPECT_EQ(boxes_after_entering("missing/new.v"), 1);
    EXPECT_EQ(m_result, 0);

    m_dialog.setOption(QFileDialog::DontConfirmOverwrite);
    EXPECT_EQ(boxes_after_entering("a b.v"), 0);
    m_dialog.set_special_mode(SPECIAL_MODE_EXPORT);
    EXPECT_EQ(boxes_after_entering("a b.v"), 1);

    m_dialog.setFileMode(QFileDialog::ExistingFiles);
    EXPECT_EQ(boxes_after_entering("new.v"), 1);
    EXPECT_EQ(m_result, 0);
}

TEST_F(NativeFileDialog, UnsupportedModesAreInternalErrors) {
    m_dialog.setFileMode(static_cast<QFileDialog::FileMode>(4));  // DirectoryOnly
    EXPECT_INTERNAL_ERROR(m_dialog.exec(), "m_file_mode case not implemented.");
}

class ExportDialog : public GUI_TEST {
protected:
    ExportDialog() {
        m_dialog.add_file_type(FIO_FILE_VERILOG);
        m_dialog.add_file_type(FIO_FILE_VHDL);
    }

    bool run(const std::function<void(QFileDialog&)>& user) {
        return with_user([this] { return m_dialog.exec(&m_name, &m_type); }, user);
    }

    bool export_as_second_type(const QString& name) {
        m_dialog.selectNameFilter({});
        return run([&](QFileDialog& window) {
            choose_next_type(window);
            enter_name(window, name);
        });
    }

    VEXQ_EXPORT_DLG m_dialog;
    QString m_name;
    FIO_FILE_TYPE m_type = FIO_FILE_INVALID;
    PROMPT_RECORDER m_prompts;
};

TEST_F(ExportDialog, CompletesTheProposalEvenWhenCancelled) {
    m_name = "top";
    EXPECT_FALSE(run([](QFileDialog& window) {
        EXPECT_EQ(name_edit(window).text(), "top.v");
        EXPECT_EQ(window.labelText(QFileDialog::Accept), "Export");
    }));
    EXPECT_EQ(m_name, "top.v");
    EXPECT_EQ(m_type, FIO_FILE_INVALID);
}

TEST_F(ExportDialog, CompletesTheAnswerAndGuardsTheFileThatThisNames) {
    EXPECT_TRUE(export_as_second_type("top"));
    EXPECT_EQ(m_name, absolute("top.vhd"));
    EXPECT_EQ(m_type, FIO_FILE_VHDL);

    write_file("top.vhd", "");
    EXPECT_TRUE(export_as_second_type("top"));
    m_prompts.m_answer = MSG_PROMPT::MSG_VALUE_CANCEL;
    EXPECT_FALSE(export_as_second_type("top"));

    m_prompts.m_answer = MSG_PROMPT::MSG_VALUE_OK;
    QFile::setPermissions("top.vhd", QFile::ReadOwner);
    EXPECT_FALSE(export_as_second_type("top"));
    EXPECT_EQ(m_prompts.m_ids, (std::vector<unsigned>{189003, 189003, 189002}));
}

TEST_F(ExportDialog, ATypeWithoutAnExtensionAddsNoDot) {
    VEXQ_EXPORT_DLG dialog;
    dialog.add_file_type(FIO_FILE_INVALID);
    m_name = "top";
    EXPECT_TRUE(with_user([&] { return dialog.exec(&m_name, &m_type); },
                          [](QFileDialog& window) { enter_name(window, name_edit(window).text()); }));
    EXPECT_EQ(m_name, absolute("top"));
}

}  // namespace

namespace {

class NativeFileDialogOnScreen : public X_GUI_TEST {
protected:
    VEXQ_NATIVE_FILE_DLG m_dialog;
};

}  // namespace

TEST_F(NativeFileDialogOnScreen, ShowsATypedDirectoryAsItIsTyped) {
    const QString typed = "<i>drafts</i>&amp;<br>old/new.v";
    m_dialog.setAcceptMode(QFileDialog::AcceptSave);
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    const int result = with_user([this] { return m_dialog.exec(); },
                                 [&](QFileDialog& window) {
                                     MODAL_DRIVER driver([&](QWidget& modal) {
                                         auto* box = qobject_cast<QMessageBox*>(&modal);
                                         if (box == nullptr) {
                                             return;  // the file dialog, until the warning opens over it
                                         }
                                         const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                                         ASSERT_NE(label, nullptr);
                                         shown = label->text();
                                         format = label->textFormat();
                                         ASSERT_TRUE(QTest::qWaitForWindowActive(box, 30000));
                                         m_x.xdotool({"key", "Return"});
                                         ASSERT_TRUE(process_until([&] { return !box->isVisible(); }));
                                     });
                                     ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
                                     name_edit(window).setFocus();
                                     m_x.type(typed.toStdString());
                                     ASSERT_TRUE(process_until([&] { return name_edit(window).text() == typed; }));
                                     m_x.xdotool({"key", "Return"});
                                     ASSERT_TRUE(process_until([&] { return !shown.isEmpty(); }));
                                 });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("/<i>drafts</i>&amp;<br>old\nDirectory not found."));
}
