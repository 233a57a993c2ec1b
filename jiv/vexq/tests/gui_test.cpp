#include "jiv/vexq/tests/gui_test.h"

#include <QClipboard>
#include <QTest>

#include "jiv/vexq/app/vexq_app.h"

void PrintTo(const QString& text, std::ostream* stream) {
    *stream << testing::PrintToString(text.toStdString());
}

namespace brenvox_testing {
namespace {

constexpr int TIME_LIMIT_MS = 30000;
constexpr int POLL_INTERVAL_MS = 5;

}  // namespace

GUI_TEST::GUI_TEST(APPLICATION kind) {
    static int count = 1;
    static char name[] = "gui_test";
    static char* arguments[] = {name, nullptr};
    if (kind == APPLICATION::PLAIN) {
        m_application = std::make_unique<QApplication>(count, arguments);
        return;
    }
    VEXQ_APP::copy_argv_for_qt(0, nullptr);
    auto application = std::make_unique<VEXQ_APP>(count, arguments);
    application->init_instance(count, const_cast<const char**>(arguments));
    m_application = std::move(application);
}

GUI_TEST::~GUI_TEST() {
    if (auto* application = qobject_cast<VEXQ_APP*>(m_application.get())) {
        application->exit_instance();
    }
    // The offscreen platform keeps what was copied for the whole process, past the application.
    QGuiApplication::clipboard()->clear();
}

OWN_X_SERVER::OWN_X_SERVER() {
    for (const auto& [name, value] : m_x.environment()) {
        m_saved_environment[name] = qgetenv(name.c_str());
        qputenv(name.c_str(), value.c_str());
    }
}

OWN_X_SERVER::~OWN_X_SERVER() {
    for (const auto& [name, value] : m_saved_environment) {
        if (value.isNull()) {
            qunsetenv(name.c_str());
        } else {
            qputenv(name.c_str(), value);
        }
    }
}

void X_GUI_TEST::click(const QWidget& widget) const {
    const QPoint point = widget.mapToGlobal(widget.rect().center());
    m_x.click(point.x(), point.y());
}

bool process_until(const std::function<bool()>& condition) {
    return QTest::qWaitFor([&] { return condition(); }, TIME_LIMIT_MS);
}

void show_and_activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TIME_LIMIT_MS));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, TIME_LIMIT_MS));
}

MODAL_DRIVER::MODAL_DRIVER(std::function<void(QWidget&)> drive) {
    QObject::connect(&m_timer, &QTimer::timeout, [this, drive = std::move(drive)] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            ++m_count;
            drive(*window);
        }
    });
    m_timer.start(POLL_INTERVAL_MS);
}

}  // namespace brenvox_testing
