#include "jiv/vexq/app/internal/vexq_qt_messages.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "jiv/vexq/actions/vexq_actions.h"
#include "jiv/vexq/app/vexq_app.h"
#include "jiv/vexq/app/vexq_msg_display.h"
#include "jiv/vexq/dialog/vexq_dialog.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/window/vexq_main_window.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/report/msg_report.h"

namespace {

constexpr MSG_D_LEVEL ECHO_LEVEL = 0;

struct MESSAGE_KIND {
    const char* label;
    const char* color;
};

MESSAGE_KIND kind_of(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return {"qDebug", "black"};
        case QtWarningMsg:
            return {"qWarning", "blue"};
        case QtCriticalMsg:
            return {"qCritical", "orange"};
        case QtFatalMsg:
            return {"qFatal", "red"};
        default:
            return {"qUnknown", "cyan"};
    }
}

struct SWITCHES {
    bool echo = cfg_is_on("qt_msg", false);
    bool with_source = cfg_is_on("qt_msg_with_source", false);
    bool window = cfg_is_on("qt_msg_wnd", false);
};

const SWITCHES& switches() {
    static const SWITCHES values;
    return values;
}

// The text field of the message window, which is made once there is a main window and dies with that. GUI thread only.
QPlainTextEdit* message_field(VEXQ_APP& app) {
    static bool is_made = false;
    static QPointer<QPlainTextEdit> field;
    if (!is_made && app.get_main_window() != nullptr) {
        is_made = true;
        auto* dialog = new VEXQ_DIALOG(app.get_main_window());
        dialog->setWindowTitle(QString("qt_msg for %1").arg(gen_get_executable_filename().c_str()));
        field = new QPlainTextEdit(dialog);
        (new QVBoxLayout(dialog))->addWidget(field);
        dialog->show();
    }
    return field;
}

qint64 restart_stopwatch() {
    static constinit std::mutex mutex;
    static QElapsedTimer stopwatch;
    const std::lock_guard lock(mutex);
    if (!stopwatch.isValid()) {
        stopwatch.start();
    }
    return stopwatch.restart();
}

void append_to_window(const MESSAGE_KIND& kind, const QString& text) {
    VEXQ_APP* app = vexq_get_app();
    if (app == nullptr) {
        return;
    }
    const QString html =
        QString(R"(<font face="monospace" color="%1">%2: %3</font><font color="brown">(%4 ms elapsed)</font>)")
            .arg(kind.color, kind.label, text.toHtmlEscaped(), QString::number(restart_stopwatch()));
    const auto append = [app, html] {
        if (QPlainTextEdit* field = message_field(*app)) {
            field->appendHtml(html);
        }
    };
    QMetaObject::invokeMethod(app, append, Qt::QueuedConnection);
}

void show_to_developer(const MESSAGE_KIND& kind, const QMessageLogContext& context, const QString& text) {
    const QString line =
        switches().with_source
            ? QString("%1 (%2:%3): %4\n").arg(kind.label, context.file, QString::number(context.line), text)
            : QString("%1: %2\n").arg(kind.label, text);

    // A debugger reads this stream too, so the line is not sent to it separately.
    std::fputs(qPrintable(line), stderr);
    if (qEnvironmentVariableIsSet("VYSTRA_QT_DEBUG_BREAK_ON_QT_MSG")) {
        gen_debug_break(true);
    }
    if (auto* display = dynamic_cast<VEXQ_MSG_DISPLAY*>(msg_get_default_report()->get_display())) {
        display->write_to_regtest_output_file(line);
    }
    if (switches().window) {
        append_to_window(kind, text);
    }
}

void vexq_qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (switches().echo) {
        const MESSAGE_KIND kind = kind_of(type);
        MSG_DEBUG_CHANNEL{kind.label}(ECHO_LEVEL, "%s", qPrintable(text));
        if (!gen_debug_is_customer_build()) {
            show_to_developer(kind, context, text);
        }
    }
    VEXQ_CHECK_TEXT(type != QtFatalMsg, qPrintable(text));
}

constinit std::atomic<QtMessageHandler> s_previous_handler = nullptr;

void vexq_qt_message_filter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts after a fatal message, and the user must learn why.
    const bool is_wanted = type == QtFatalMsg || qEnvironmentVariableIsSet("BRENVOX_SHOW_QT_MESSAGES") ||
                           qEnvironmentVariableIsSet("BRENVOX_ENABLE_QT_MESSAGES");
    const QtMessageHandler handler = s_previous_handler;
    if (is_wanted && handler != nullptr) {
        handler(type, context, text);
    }
}

}  // namespace

void vexq_install_qt_message_filter() {
    const QtMessageHandler replaced = qInstallMessageHandler(vexq_qt_message_filter);
    if (replaced != vexq_qt_message_filter) {
        s_previous_handler = replaced;
    }
}

void vexq_install_qt_message_handler() {
    qInstallMessageHandler(vexq_qt_message_handler);
}
