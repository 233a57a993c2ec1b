#include <QAbstractItemView>
#include <QToolButton>

#include "jiv/vexq/file_dialog/tests/file_dialog_driver.h"
#include "jiv/vexq/input/vexq_line_edit_browse_button.h"
#include "jiv/vexq/input/vexq_line_edit_completer.h"
#include "testing/files.h"
#include "trelk/nuk/gen/paths/gen_project.h"

using namespace brenvox_testing;

namespace {

using FIELD = VEXQ_LINE_EDIT_BROWSE_BUTTON;

class PathEdit : public GUI_TEST {
protected:
    PathEdit() {
        for (const char* name : {"my dir/größe.txt", "my dir/Gross.txt", "my dir/top.v", "my dir/v1.2/x"}) {
            write_file(name, "");
        }
        for (const auto& [signal, name] : {std::pair{&FIELD::editing_finished, "finished "},
                                           {&FIELD::browse_editing_finished, "browsed "},
                                           {&FIELD::browse_clicked_signal, "clicked "},
                                           {&FIELD::return_pressed, "return "}}) {
            QObject::connect(&m_field, signal, [this, name = name] { m_signals += name; });
        }
        QObject::connect(&m_field, &FIELD::text_changed, [this] { m_signals += "changed "; });
    }

    void browse(const std::function<void(QFileDialog&)>& user) {
        with_user([this] { m_field.get_browse_button()->click(); }, user);
    }

    FIELD m_field{nullptr, {}, true};
    QString m_signals;
};

// Waits until the completer offers exactly these texts.
bool comes_to_offer(QCompleter& completer, const QString& typed, const QStringList& expected) {
    completer.setCompletionPrefix(typed);
    return process_until([&] {
        QStringList offers;
        for (int row = 0; completer.setCurrentRow(row); ++row) {
            offers.append(completer.currentCompletion());
        }
        offers.sort();
        return offers == expected;
    });
}

TEST_F(PathEdit, BrowsingEntersTheFirstChosenPath) {
    m_field.set_file_mode(QFileDialog::ExistingFiles);
    m_field.select_file("my dir/");
    browse([](QFileDialog& dialog) { enter_name(dialog, R"("größe.txt" "top.v")"); });
    EXPECT_EQ(m_field.text(), absolute("my dir/größe.txt"));
    EXPECT_EQ(m_signals, "changed finished browsed ");

    m_field.select_file("my dir/top.v");
    m_field.set_basename_only(true);
    browse([](QFileDialog& dialog) { enter_name(dialog, name_edit(dialog).text()); });
    EXPECT_EQ(m_field.text(), "top");
}

TEST_F(PathEdit, TheInitialDirectoryServesOneDialogAndCancelChangesNothing) {
    m_field.set_file_mode(QFileDialog::Directory);
    for (const auto& [initial, expected] :
         {std::pair{"my dir", "my dir"}, {"my dir/out.txt", "my dir"}, {"my dir/v1.2", "my dir/v1.2"}}) {
        m_field.set_initial_dir(absolute(initial));
        browse([expected = expected](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().path(), absolute(expected));
            dialog.setDirectory(QDir::current());
        });
    }
    browse([](QFileDialog& dialog) { EXPECT_EQ(dialog.directory().path(), QDir::currentPath()); });
    EXPECT_EQ(m_signals, "");
}

TEST_F(PathEdit, TheOwnerCanTakeOverButtonAndReturn) {
    const auto no_dialog = [](QFileDialog&) { ADD_FAILURE() << "shown"; };
    QTest::keyClick(&m_field, Qt::Key_Return);
    m_field.use_return_pressed_signal();
    QTest::keyClick(&m_field, Qt::Key_Return);
    QTest::keyClick(&m_field, Qt::Key_Enter);
    m_field.use_browse_clicked_signal();
    browse(no_dialog);
    m_field.disconnect_browse_button();
    browse(no_dialog);
    EXPECT_EQ(m_signals, "return return clicked ");
}

TEST_F(PathEdit, FocusLossIsForwardedWhenThePointerIsElsewhere) {
    struct COUNTING_FIELD : FIELD {
        void focusOutEvent(QFocusEvent*) override { ++losses; }
        int losses = 0;
    } field;
    field.show();
    for (const auto& [pointer, losses] : {std::pair{QPoint(2, 2), 0}, {QPoint(2, 200), 1}}) {
        QCursor::setPos(field.mapToGlobal(pointer));
        QFocusEvent loss(QEvent::FocusOut);
        QApplication::sendEvent(field.get_line_edit(), &loss);
        EXPECT_EQ(field.losses, losses);
    }
}

TEST_F(PathEdit, CompletesAbsoluteAndRelativePathsByModeAndFilter) {
    QCompleter& completer = *m_field.get_line_edit()->completer();
    EXPECT_TRUE(comes_to_offer(completer, absolute("my dir/g"), {absolute("my dir/größe.txt")}));
    EXPECT_TRUE(
        comes_to_offer(completer, "my dir/", {"my dir/Gross.txt", "my dir/größe.txt", "my dir/top.v", "my dir/v1.2"}));
    m_field.set_file_filter({"Verilog (*.v)"});
    EXPECT_TRUE(comes_to_offer(completer, "my dir/", {"my dir/top.v", "my dir/v1.2"}));
    m_field.set_file_mode(QFileDialog::Directory);
    EXPECT_TRUE(comes_to_offer(completer, "my dir/", {"my dir/v1.2"}));

    // Relative paths then lead into the project; the tests that follow find the project as this one found it.
    const std::string project = gen_get_project_dir_path();
    gen_set_project_dir_path(absolute("my dir").toStdString());
    {
        VEXQ_LINE_EDIT_COMPLETER in_project;
        EXPECT_TRUE(comes_to_offer(in_project, "v1.2/", {"v1.2/x"}));
    }
    gen_set_project_dir_path(project);
}

TEST_F(PathEdit, ThePopupOpensOnceTheDirectoryOfARelativePathIsRead) {
    show_and_activate(m_field);
    m_field.set_text("my dir");
    QTest::keyClick(m_field.get_line_edit(), '/');
    EXPECT_TRUE(process_until([&] { return m_field.get_line_edit()->completer()->popup()->isVisible(); }));
}

}  // namespace
