#include <gmock/gmock.h>
#include <gsl/util>

#include <tcl.h>
#include <unistd.h>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_msg_display.h"
#include "jiv/vexq/app/vexq_prompts.h"
#include "jiv/vexq/app/vexq_thread.h"
#include "jiv/vexq/tests/gui_test.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/msg/report/msg_scoped_report.h"
#include "trelk/nuk/put/put_processor_manager.h"
#include "trelk/nuk/thr/thr_pump.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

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

// The name of the event log, but for its suffix and extension, of a run that starts that many seconds after the time.
std::string log_stem(const QDateTime& time, int seconds) {
    return "probe_event_log_" + time.addSecs(seconds).toString(Qt::ISODate).replace(':', '-').toStdString();
}

// A run with the event log on, in which the wheel turns once over a widget.
CHILD_RESULT run_logging_app() {
    return run_forked([] {
        qputenv("BRENVOX_EVENT_LOGGING", "1");
        const RUNNING_APP app;
        QWidget widget;
        turn_wheel(widget);
    });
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

// The filter passes messages on to the handler that was there before it, which is Qt's own only while no application
// has been made: an application's handler stays for the rest of the process.
TEST(App, FiltersEarlyMessagesUnlessAskedForThem) {
    if (ran_in_fresh_process()) {
        return;
    }
    const CHILD_RESULT result = run_forked([] {
        VEXQ_APP::copy_argv_for_qt(0, nullptr);
        VEXQ_APP::copy_argv_for_qt(0, nullptr);
        qWarning("dropped");
        qputenv("BRENVOX_SHOW_QT_MESSAGES", "1");
        qWarning("passed on");
    });
    EXPECT_THAT(result.err, testing::AllOf(HasSubstr("passed on"), Not(HasSubstr("dropped"))));
}

// The cap of the processor counts is read once per process.
TEST(App, StartsAndStopsTheServices) {
    if (ran_in_fresh_process()) {
        return;
    }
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

// The switches are read at the first message, and the window is made once per process.
TEST(QtMessages, AreEchoedAndCollectedInAWindow) {
    if (ran_in_fresh_process()) {
        return;
    }
    cfg_process_ini_string("qt_msg=on;qt_msg_with_source=on;qt_msg_wnd=on", true);
    RUNNING_APP app;
    VEXQ_MAIN_WINDOW window;
    app.window = &window;

    testing::internal::CaptureStderr();
    qWarning("not for customers");
    is_customer_build = false;
    const auto restore = gsl::finally([] { is_customer_build = true; });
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
    const SAVED_ENVIRONMENT environment;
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

// As when a run starts within a second of another, or of a killed one.
TEST(EventLog, EachRunWritesAFileOfItsOwn) {
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<std::string> taken;
    for (int second = 0; second < 30; ++second) {
        taken.push_back(log_stem(now, second) + ".json");
        write_file(taken.back(), "[{\"timedelta\": 0");
    }
    for (int run = 0; run < 2; ++run) {
        const CHILD_RESULT result = run_logging_app();
        ASSERT_EQ(result.exit_code, 0) << result.err;
    }
    std::vector<std::string> written;
    for (const std::string& file : list_directory(".")) {
        if (std::ranges::find(taken, file) == taken.end()) {
            written.push_back(file);
        } else {
            EXPECT_EQ(read_file(file), "[{\"timedelta\": 0") << file;
        }
    }
    ASSERT_EQ(written.size(), 2U);
    for (const std::string& file : written) {
        EXPECT_THAT(file, testing::MatchesRegex("probe_event_log_.*_[0-9]+\\.json"));
        EXPECT_EQ(
            output_of(
                {"python3", "-c",
                 "import json,sys; print(any(r['event']['eventType'] == 31 for r in json.load(open(sys.argv[1]))))",
                 file}),
            "True\n");
    }
}

TEST(EventLog, WritesIntoNoFileOfAnotherRun) {
    constexpr int SECONDS = 10;  // for a slow start under a sanitizer or a loaded machine
    constexpr int NAMES_PER_SECOND = 1000;
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < SECONDS; ++second) {
        const std::string stem = log_stem(now, second);
        for (int suffix = 0; suffix < NAMES_PER_SECOND; ++suffix) {
            write_file(stem + (suffix == 0 ? "" : '_' + std::to_string(suffix)) + ".json", "[");
        }
    }
    const CHILD_RESULT result = run_logging_app();
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> files = list_directory(".");
    EXPECT_EQ(files.size(), static_cast<size_t>(SECONDS * NAMES_PER_SECOND));
    for (const std::string& file : files) {
        ASSERT_EQ(read_file(file), "[") << file;
    }
}

// The log is the file that the run made: what is put under its name meanwhile, a link to another file among them,
// gets nothing, and a log that is moved away goes on growing where it is.
TEST(EventLog, KeepsWritingTheFileItMadeWhateverTakesItsName) {
    write_file("notes.txt", "kept");
    const CHILD_RESULT result = run_forked([] {
        qputenv("BRENVOX_EVENT_LOGGING", "1");
        const RUNNING_APP app;
        QWidget widget;
        turn_wheel(widget);
        const std::vector<std::string> files = list_directory(".");
        const auto log =
            std::ranges::find_if(files, [](const std::string& file) { return file.starts_with("probe_"); });
        if (log == files.end() || std::rename(log->c_str(), "moved.json") != 0 ||
            symlink("notes.txt", log->c_str()) != 0) {
            std::_Exit(3);
        }
        turn_wheel(widget);
    });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(read_file("notes.txt"), "kept");
    EXPECT_EQ(output_of({"jq", "-c", "map(.event.eventType)"}, {.input = read_file("moved.json")}), "[31,31]\n");
}

namespace {

class AppOnScreen : public X_GUI_TEST {
protected:
    AppOnScreen() : X_GUI_TEST(APPLICATION::FRAMEWORK) {}

    // Closes the active window as a user does, through the window manager.
    void close_with_keys() const { m_x.xdotool({"key", "alt+F4"}); }
};

// Asks the GUI thread a question until the answer is an error, which it keeps.
struct ASKING_WORKER : VEXQ_THREAD_WORKER {
    void startWork() override {
        std::string text;
        while (!is_end_requested() && ytcl_post("expr {1 + 1}", true, &text) == TCL_OK) {
            ++m_answers;
        }
        const std::lock_guard lock(m_mutex);
        m_error = text;
    }

    std::atomic<int> m_answers = 0;
    std::mutex m_mutex;
    std::string m_error;
};

}  // namespace

TEST_F(AppOnScreen, WorkersThatWaitOnTheGuiAreAnsweredWhenItsLoopEnds) {
    VEXQ_MSG_DISPLAY display;
    const MSG_SCOPED_REPORT report(&display);
    VEXQ_MAIN_WINDOW window;
    window.resize(300, 200);
    show_and_activate(window);

    VEXQ_THREAD thread;
    ASKING_WORKER worker;
    worker.moveToThread(&thread);
    QObject::connect(&thread, &VEXQ_THREAD::started_in_chain, &worker, &VEXQ_THREAD_WORKER::startWork);
    thread.start();
    ASSERT_TRUE(process_until([&] { return worker.m_answers > 2; }));

    QTimer::singleShot(0, [this] { close_with_keys(); });
    EXPECT_EQ(QApplication::exec(), 0);
    thread.quit();
    EXPECT_TRUE(thread.wait(5000)) << "the worker still waits for its answer";
    {
        const std::lock_guard lock(worker.m_mutex);
        EXPECT_EQ(worker.m_error, "The application is ending");
    }

    // A question asked after the window has gone is declined, and shows nothing.
    const MODAL_DRIVER driver([](QWidget& box) { box.close(); });
    auto asked = std::async(std::launch::async, vexq_message_box, "Save the drawing?", MSG_PROMPT_YES_NO_CANCEL);
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(asked.get(), MSG_PROMPT::MSG_VALUE_CANCEL);
    EXPECT_EQ(driver.count(), 0);
}

TEST_F(AppOnScreen, StaysResponsiveWhileAWorkerPostsWithoutPause) {
    constexpr int MOST_POSTS = 1'000'000;
    QPushButton button("Stop");
    button.resize(200, 100);
    std::atomic<bool> is_clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { is_clicked = true; });
    show_and_activate(button);

    QElapsedTimer clock;
    qint64 last_beat = 0;
    qint64 worst_gap = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        worst_gap = std::max(worst_gap, clock.elapsed() - std::exchange(last_beat, clock.elapsed()));
    });

    std::atomic<int> posted = 0;
    std::jthread poster([&] {
        while (!is_clicked && posted < MOST_POSTS) {
            ytcl_post("incr ::n");
            ++posted;
        }
    });
    clock.start();
    heartbeat.start(20);
    ASSERT_TRUE(process_until([&] { return posted > 200'000; }));
    heartbeat.stop();
    click(button);
    const qint64 clicked_at = clock.elapsed();
    ASSERT_TRUE(process_until([&] { return is_clicked.load(); }));
    const qint64 click_latency = clock.elapsed() - clicked_at;
    poster.join();
    EXPECT_LT(posted, MOST_POSTS) << "the click came only after the worker had posted everything";
    RecordProperty("worst_heartbeat_gap_ms", static_cast<int>(worst_gap));
    RecordProperty("click_latency_ms", static_cast<int>(click_latency));
    const std::string status = read_file("/proc/self/status");
    const size_t peak = status.find("VmHWM");
    RecordProperty("peak_memory", status.substr(peak, status.find('\n', peak) - peak));

    ASSERT_TRUE(process_until([] { return ytcl_is_ytcl_queue_empty() != 0; }));
    std::string count;
    ASSERT_EQ(ytcl_post("set ::n", true, &count), TCL_OK);
    EXPECT_EQ(count, std::to_string(posted)) << "every posted command ran";
}

// The child-process runner passes each Tcl line of its child to the GUI thread as a worker would.
TEST_F(AppOnScreen, StaysResponsiveWhileAChildPrintsTclWithoutPause) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // How soon a click comes through a flood is a matter of speed, which a sanitizer's slowdown on a busy machine
    // decides; the queue's own tests go through the same code under the sanitizers.
    GTEST_SKIP() << "a matter of speed, not of memory or threads";
#endif
    QPushButton button("Stop");
    button.resize(200, 100);
    bool is_clicked = false;
    QObject::connect(&button, &QPushButton::clicked, [&] { is_clicked = true; });
    show_and_activate(button);

    IPC_COMMAND runner;
    std::atomic<bool> has_ended = false;
    std::jthread thread([&] {
        THR_PROCESS_EXIT_CODE exit_code;
        runner.run("yes \"incr ::from_child\"", "", true, &exit_code);
        has_ended = true;
    });
    // Ends the child whatever the checks find, before the thread that runs it is joined.
    const auto end_child = gsl::finally([&] { runner.terminate(0); });
    std::string count;
    ASSERT_TRUE(process_until([&] { return ytcl_post("set ::from_child", true, &count) == TCL_OK; }));
    click(button);
    ASSERT_TRUE(process_until([&] { return is_clicked; }));
    EXPECT_FALSE(has_ended) << "the click came only after the child had ended";
}

TEST_F(AppOnScreen, IdlesWhileFlushingIsOff) {
    ytcl_set_is_flush_queue_enabled(false);
    std::thread([] { ytcl_post("incr ::held"); }).join();
    ASSERT_FALSE(ytcl_is_ytcl_queue_empty());
    timespec start{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    QTest::qWait(500);
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    const double busy_ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    ytcl_set_is_flush_queue_enabled(true);
    EXPECT_LT(busy_ms, 100) << "the GUI thread kept trying to drain a queue that may not be drained";
    ASSERT_TRUE(process_until([] { return ytcl_is_ytcl_queue_empty() != 0; }));
    std::string count;
    EXPECT_EQ(ytcl_post("set ::held", true, &count), TCL_OK);
    EXPECT_EQ(count, "1");
}

TEST_F(AppOnScreen, AQuestionOnScreenWhenTheLoopEndsIsDeclined) {
    VEXQ_MSG_DISPLAY display;
    const MSG_SCOPED_REPORT report(&display);
    const MODAL_DRIVER driver([](QWidget&) { QCoreApplication::quit(); });
    auto asked = std::async(std::launch::async, vexq_message_box, "Save the drawing?", MSG_PROMPT_YES_NO_CANCEL);
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(asked.get(), MSG_PROMPT::MSG_VALUE_CANCEL);
    EXPECT_EQ(driver.count(), 1);
}

// A program may run a loop of its own before the main one, for a start-up window. Workers that wait on the GUI are
// answered in the second loop as in the first: a command's result, and the answer the user clicked.
TEST_F(AppOnScreen, ASecondLoopAnswersTheWorkersAsTheFirst) {
    VEXQ_MSG_DISPLAY display;
    const MSG_SCOPED_REPORT report(&display);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(QApplication::exec(), 0);

    const MODAL_DRIVER driver([](QWidget& box) {
        if (auto* question = qobject_cast<QMessageBox*>(&box)) {
            question->button(QMessageBox::Yes)->click();
        }
    });
    std::string sum;
    int code = TCL_ERROR;
    int answer = 0;
    std::thread worker;
    QTimer::singleShot(0, [&] {
        worker = std::thread([&] {
            code = ytcl_post("expr {1 + 1}", true, &sum);
            answer = vexq_message_box("Overwrite the file?", MSG_PROMPT_YES_NO);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
    });
    EXPECT_EQ(QApplication::exec(), 0);
    worker.join();
    EXPECT_EQ(code, TCL_OK) << sum;
    EXPECT_EQ(sum, "2");
    EXPECT_EQ(answer, MSG_PROMPT::MSG_VALUE_YES);
    EXPECT_EQ(driver.count(), 1);

    // Once that loop has ended too, a worker is answered at once again.
    EXPECT_EQ(ytcl_post("expr {1 + 1}", true, &sum), TCL_OK);  // the main thread's own post runs
    auto later = std::async(std::launch::async, [&] { return ytcl_post("expr {2 + 2}", true, &sum); });
    ASSERT_EQ(later.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(later.get(), TCL_ERROR);
    EXPECT_EQ(sum, "The application is ending");
}

namespace {

// Works until it is asked to end.
struct BUSY_WORKER : VEXQ_THREAD_WORKER {
    void startWork() override {
        while (!is_end_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

}  // namespace

// A program that asks its worker to end, and leaves the thread to its scope without waiting for it, with or without
// asking it to quit, ends at once and cleanly; so does one whose thread never started. A worker that does not end is
// reported, after the thread's time limit, as Qt reports a thread destroyed while it runs.
TEST(ThreadInScope, EndsWithTheProgram) {
    struct CASE {
        const char* name;
        bool starts;
        bool ends_work;
        bool quits;
        int exit_code;
    } cases[] = {
        {"asked to end and to quit", true, true, true, 0},
        {"asked to end only", true, true, false, 0},
        {"never started", false, false, false, 0},
        {"working on", true, false, true, 2},
    };
    for (const CASE& each : cases) {
        QElapsedTimer clock;
        clock.start();
        const CHILD_RESULT result = run_forked(
            [&] {
                const RUNNING_APP app;
                BUSY_WORKER worker;
                VEXQ_THREAD thread;
                worker.moveToThread(&thread);
                QObject::connect(&thread, &VEXQ_THREAD::started_in_chain, &worker, &VEXQ_THREAD_WORKER::startWork);
                if (each.starts) {
                    thread.start();
                }
                QTimer::singleShot(100, [] { QCoreApplication::quit(); });
                QApplication::exec();
                if (each.ends_work) {
                    worker.endWork();
                }
                if (each.quits) {
                    thread.quit();
                }
            },
            {.time_limit = std::chrono::seconds(20)});
        EXPECT_FALSE(result.timed_out) << each.name;
        EXPECT_EQ(result.exit_code, each.exit_code) << each.name << "\n" << result.err;
        const std::string report = result.out + result.err;
        EXPECT_EQ(report.find("Destroyed while thread is still running") != std::string::npos, each.exit_code != 0)
            << each.name << "\n"
            << report;
        EXPECT_LT(clock.elapsed(), each.exit_code == 0 ? 3000 : 9000) << each.name;
    }
}
