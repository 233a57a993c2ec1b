#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/app/vexq_msg_widget.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/tree/vexq_tree_model.h"
#include "jiv/vexq/tree/vexq_tree_page.h"
#include "jiv/vexq/tree/vexq_tree_view.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"

class DALVEK_MENU : public QMenu {
    Q_OBJECT
    using QMenu::QMenu;
};

class DALVEK_WIDGET : public VEXQ_MSG_WIDGET {
    Q_OBJECT
    void add_message(const MSG_POST& /*message*/, int /*tab*/) override {}
    void clear_messages(int /*tab*/) override {}
    int get_current_tab() const override { return PROCESSING_TAB; }
};

class Logger : public brenvox_testing::APP_TEST {
protected:
    Logger() {
        m_window.setWindowTitle("Options");
        QObject::connect(&m_logger, &VEXQ_LOGGER::log, &m_window, [this](QString line) {
            m_lines << line.remove(QRegularExpression(R"(^\[\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\] )"));
        });
    }

    QString take_lines() { return std::exchange(m_lines, {}).join('\n'); }

    VEXQ_LOGGER& m_logger = *vexq_get_app()->get_logger();
    QStringList m_lines;
    QWidget m_window;
};

TEST_F(Logger, FindsControlsOnceAndNamesTheirPage) {
    auto* button = new QPushButton("OK", &m_window);
    auto* combo = new QComboBox(&m_window);
    combo->setObjectName("mode");
    combo->addItems({"slow", "fast"});
    auto* page = new VEXQ_TREE_PAGE(1, &m_window);
    page->set_ui_page_title("General");
    auto* box = new QCheckBox("Wrap", page->get_ui_page_widget());
    auto* radio = new QRadioButton("High", new QGroupBox("Speed", page->get_ui_page_widget()));
    m_window.show();

    button->click();
    Q_EMIT combo->activated(1);
    box->setCheckState(Qt::PartiallyChecked);
    radio->click();
    EXPECT_EQ(take_lines(),
              "Window title: 'Options' | QPushButton 'OK' pressed!\n"
              "Window title: 'Options' | 'mode' combo box changed to: 'fast'\n"
              "Window title: 'Options' | 'General' page: QCheckBox 'Wrap' was partially checked\n"
              "Window title: 'Options' | 'General' page: 'Speed': QRadioButton 'High' was checked");
}

// Every text that shows a mnemonic is logged as the user reads it: "&" marks the letter, "&&" is an "&". Qt's own
// buttons, such as a message box's, carry mnemonics too.
TEST_F(Logger, WritesTextsAsTheUserReadsThem) {
    auto* apply = new QPushButton("&Apply && Close", &m_window);
    auto* verbose = new QCheckBox("&Verbose", &m_window);
    auto* fast = new QRadioButton("&Fast", new QGroupBox("&Speed", &m_window));
    auto* combo = new QComboBox(&m_window);
    combo->addItem("R&D");  // an item shows its "&" as it is
    QMessageBox box(QMessageBox::Question, "Question", "Go on?", QMessageBox::Yes | QMessageBox::No, &m_window);
    m_window.show();
    box.show();

    apply->click();
    verbose->click();
    fast->click();
    Q_EMIT combo->activated(0);
    box.button(QMessageBox::No)->click();
    EXPECT_EQ(take_lines(),
              "Window title: 'Options' | QPushButton 'Apply & Close' pressed!\n"
              "Window title: 'Options' | QCheckBox 'Verbose' was checked\n"
              "Window title: 'Options' | 'Speed': QRadioButton 'Fast' was checked\n"
              "Window title: 'Options' | combo box changed to: 'R&D'\n"
              "Window title: 'Question' | QPushButton 'No' pressed!");
}

TEST_F(Logger, WatchesOnlyWhatIsAddedWhenSwitchedOff) {
    const brenvox_testing::SCOPED_SETTINGS saved{"gui_enable_logging_user_action"};
    cfg_set_off("gui_enable_logging_user_action");
    auto* button = new QPushButton("OK", &m_window);
    QObject::connect(button, &QPushButton::clicked, &m_logger, [this] { m_logger.log_combo_box(0, {}); });
    m_window.show();
    button->click();
    EXPECT_EQ(take_lines(), "");

    m_logger.add_child(&m_window, "Extra");
    button->click();
    EXPECT_EQ(take_lines(), "Window title: 'Options' | 'Extra' page: QPushButton 'OK' pressed!");
}

TEST_F(Logger, TellsWhereAnActionStands) {
    DALVEK_WIDGET viewer;
    QAction loose("Snap");
    loose.setCheckable(true);
    for (QAction* action : {(new QMenu("&File", &m_window))->addMenu("Re&cent")->addAction("&Open && Save"),
                            (new DALVEK_MENU(&viewer))->addAction("Clear"), new QAction("Run", &m_window), &loose}) {
        m_logger.add_action(action);
        action->trigger();
    }
    EXPECT_EQ(take_lines(),
              "[Action triggered] Window title: 'Options' | File > Recent > 'Open & Save' was pressed\n"
              "[Action triggered] Message viewer, Tab: 'Processing' | DALVEK_MENU > 'Clear' was pressed\n"
              "[Action triggered] Window title: 'Options' | 'Run' was pressed\n"
              "[Action triggered]  | 'Snap' was checked");
}

TEST_F(Logger, NamesTheTaskOfADashboardIcon) {
    VEXQ_TREE_VIEW view(&m_window);
    VEXQ_TREE_MODEL model;
    m_logger.add_dorn_tree_view(&view, &model);
    for (const char* subject : {"tool:Fit3", "Route"}) {
        auto* item = new QStandardItem;
        item->setData(subject, Qt::UserRole + 1);
        item->setData("task:Compile", Qt::UserRole + 3);
        model.appendRow(item);
        Q_EMIT view.icon_clicked(item->index());
    }
    Q_EMIT view.icon_clicked({});
    EXPECT_EQ(take_lines(),
              "[Taskwell] Window title: 'Options' | 'Fit' button for task 'Compile' clicked\n"
              "[Taskwell] Window title: 'Options' | Start button for task 'Route' clicked");
}

#include "logger_test.moc"
