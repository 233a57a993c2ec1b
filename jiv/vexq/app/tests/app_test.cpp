#include <gmock/gmock.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>
#include <csignal>

#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/put/put_processor_manager.h"
#include "trelk/nuk/thr/thr_pump.h"

using namespace brenvox_testing;
using testing::HasSubstr;

namespace {

bool is_customer_build = true;
int argument_count = 1;
char program_name[] = "probe";
char* argument_list[] = {program_name, nullptr};

// An application that a test can start after it has made its settings.
struct RUNNING_APP : VEXQ_APP {
    RUNNING_APP() : VEXQ_APP(argument_count, argument_list) {
        init_instance(argument_count, const_cast<const char**>(argument_list));
    }
    ~RUNNING_APP() override { exit_instance(); }
    VEXQ_MAIN_WINDOW* get_main_window() override { return window; }

    VEXQ_MAIN_WINDOW* window = nullptr;
};

void turn_wheel(QWidget& widget) {
    QWheelEvent event({1.5, 2}, {3, 4}, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

std::string query_log(const std::string& filter, const std::string& ending = "") {
    return output_of({"jq", "-c", filter}, {.input = read_file(list_directory(".").at(0)) + ending});
}

}  // namespace

// Takes the place of the library's function, so that this build can play a developer's.
bool gen_debug_is_customer_build() {
    return is_customer_build;
}

TEST(App, CopiesArgumentsUpToTheFirstNull) {
    const char* const given[] = {"tool", nullptr, "lost"};
    const std::unique_ptr<char*[]> copy(VEXQ_APP::copy_argv_for_qt(3, given));
    const std::unique_ptr<char[]> first(copy[0]);
    EXPECT_NE(first.get(), given[0]);
    EXPECT_STREQ(first.get(), "tool");
    EXPECT_THAT(std::vector(&copy[1], &copy[4]), testing::Each(nullptr));
    EXPECT_EQ(VEXQ_APP::copy_argv_for_qt(0, given), nullptr);
}

TEST(App, FiltersEarlyMessagesUnlessAskedForThem) {
    const CHILD_RESULT result = run_forked([] {
        VEXQ_APP::copy_argv_for_qt(0, nullptr);
        VEXQ_APP::copy_argv_for_qt(0, nullptr);
        qWarning("dropped");
        qputenv("BRENVOX_SHOW_QT_MESSAGES", "1");
        qWarning("passed on");
    });
    EXPECT_THAT(result.err, testing::AllOf(HasSubstr("passed on"), Not(HasSubstr("dropped"))));
}

TEST(App, StartsAndStopsTheServices) {
    cfg_set_int_value("vexq_max_tbb_concurrency", 0);
    {
        const RUNNING_APP app;
        EXPECT_TRUE(gen_get_is_qt() && gen_get_is_ui_process());
        EXPECT_EQ(PUT_PROCESSOR_MANAGER::get_num_processors(), 1);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(0), QStringList{"Open Sans"});
        EXPECT_FALSE(QFontDatabase::applicationFontFamilies(7).isEmpty());

        bool is_dispatched = false;
        QTimer::singleShot(0, [&] { is_dispatched = true; });
        thr_win32_pump_messages(0);
        EXPECT_TRUE(is_dispatched);
    }
    EXPECT_FALSE(gen_get_is_qt());
}

TEST(QtMessages, AreSilentButForFatalOnes) {
    const CHILD_RESULT result = run_forked([] {
        const RUNNING_APP app;
        qWarning("unheard");
        qFatal("the end");
    });
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.out + result.err, AllOf(HasSubstr("VEXQ"), HasSubstr("the end"), Not(HasSubstr("unheard"))));
}

TEST(QtMessages, AreEchoedAndCollectedInAWindow) {
    cfg_process_ini_string("qt_msg=on;qt_msg_with_source=on;qt_msg_wnd=on", true);
    RUNNING_APP app;
    VEXQ_MAIN_WINDOW window;
    app.window = &window;

    testing::internal::CaptureStderr();
    qWarning("not for customers");
    is_customer_build = false;
    std::thread([] { QMessageLogger("a.cpp", 7, "").warning("%s", "<b>%1 %s"); }).join();
    qInfo("second");
    const std::string echo = testing::internal::GetCapturedStderr();
    QApplication::processEvents();

    const auto* field = window.findChild<QPlainTextEdit*>();
    EXPECT_THAT(echo, testing::StartsWith("qWarning (a.cpp:7): <b>%1 %s\n"));
    ASSERT_NE(field, nullptr);
    EXPECT_THAT(field->toPlainText().toStdString(),
                testing::ContainsRegex("qWarning: <b>%1 %s\\([0-9]+ ms elapsed\\)\nqUnknown: second"));
}

TEST(EventLog, IsOffByDefaultWhileTheWheelNeverChangesAComboBox) {
    const RUNNING_APP app;
    QComboBox box;
    box.addItems({"a", "b"});
    turn_wheel(box);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_THAT(list_directory("."), testing::IsEmpty());
}

TEST(EventLog, RecordsInputButNoPassword) {
    qputenv("BRENVOX_EVENT_LOGGING", "");
    {
        const RUNNING_APP app;
        QWidget window;
        window.setObjectName("login");
        auto* field = new QLineEdit(&window);
        show_and_activate(window);
        QTest::keyClicks(field, "a");
        field->setEchoMode(QLineEdit::Password);
        QTest::keyClicks(field, "z");
        turn_wheel(window);
    }
    EXPECT_EQ(query_log(R"([.[] | select(.event.eventTypeString == "KeyPress") | .event | [.key, .text]])"),
              "[[65,\"a\"],[0,\"\"]]\n");
    EXPECT_EQ(query_log(R"(any(.event.key == 90 or .event.text == "z"))"), "false\n");
    EXPECT_EQ(query_log("map(select(.event.eventType == 6))[0].object | [.objectNamePath, .classNamePath]"),
              "[\"/login/\",\"/QWidget/QLineEdit\"]\n");
    EXPECT_EQ(query_log("map(select(.event.eventType == 31))[0].event | [.posf.x, .angleDelta.y, .modifiers]"),
              "[1.5,-120,0]\n");
}

TEST(EventLog, LacksOnlyItsBracketAfterAKill) {
    run_forked([] {
        qputenv("BRENVOX_EVENT_LOGGING", "1");
        const RUNNING_APP app;
        QWidget widget;
        turn_wheel(widget);
        std::raise(SIGKILL);
    });
    EXPECT_EQ(query_log("any(.event.eventType == 31)", "]"), "true\n");
}
