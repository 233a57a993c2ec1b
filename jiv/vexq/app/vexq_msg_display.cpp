#include "jiv/vexq/app/vexq_msg_display.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <vector>

#include "jiv/vexq/app/internal/vexq_prompt_box.h"
#include "jiv/vexq/crash/vexq_crash_reporter_dlg.h"
#include "jiv/vexq/crash/vexq_ie_dlg.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "jiv/vexq/internal/vexq_debug.h"
#include "trelk/nuk/cfg_ini/cfg_ini_switches.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/msg/message/msg_post.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/thr/thr_thread.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_patches.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

constexpr const char* REGTEST_FILE_NAME = "tessan_output.out";
constexpr int INDENT_PER_LEVEL = 4;

bool on_main_thread() {
    return thr_thread_self() == THR_THREAD_MAIN_ID;
}

bool has_widget_application() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Waits for the command. False when it could not run, or failed.
bool run_on_main_thread(const std::vector<std::string>& command, std::string* result = nullptr) {
    return ytcl_post(ytcl_make_list(command).c_str(), true, result) == 0;
}

int prompt_on_main_thread(MSG_PROMPT& prompt) {
    char address[YTCL_POINTER_TEXT_SIZE];
    ytcl_ptr_to_string(address, &prompt);
    std::string result;
    bool is_answered = run_on_main_thread({"msg_tcl_prompt_display", address}, &result);
    const int answer = is_answered ? QByteArray::fromStdString(result).toInt(&is_answered) : 0;
    return is_answered ? answer : vexq_declining_answer(prompt.get_type());
}

std::string with_version(const std::string& text) {
    const std::string patches = ver_get_velk_patches_string();
    return text + '\n' + ver_get_vystra_product_name() + ' ' + ver_get_full_version(false) +
           (patches.empty() ? "" : "\nPatches Installed:  " + patches + '\n');
}

// Never through an override: the basic report may have been given the very display that is falling back on it.
void print_internal_error(const std::string& text) {
    MSG_DISPLAY* display = msg_get_basic_report()->get_display();
    if (dynamic_cast<VEXQ_MSG_DISPLAY*>(display) != nullptr) {
        display->MSG_DISPLAY::internal_error_display(text);
    } else {
        display->internal_error_display(text);
    }
}

// Where a regression test was started, and on which project.
struct REGTEST_RUN {
    static constexpr int PROJECT_ARGUMENT = 2;  // the last one

    QStringList arguments = QCoreApplication::arguments();
    FIO_PATH current_directory{FIO_FILE_SYSTEM::get_current_directory(), ""};
    FIO_PATH executable_directory{gen_get_module_path()};
    FIO_PATH program{arguments.value(0).toStdString()};
    FIO_PATH project{arguments.size() == PROJECT_ARGUMENT + 1 ? arguments.last().toStdString() : ""};

    // The directories in which to try the output file, in order.
    std::vector<std::string> output_directories() const {
        const bool prefers_project = program.has_directory() && current_directory == executable_directory &&
                                     project.has_directory() && FIO_FILE_SYSTEM::exists(project.full_directory());
        std::vector directories{prefers_project ? project.full_directory() : current_directory.fullpath()};
        if (project.has_directory()) {
            directories.push_back(project.full_directory());
        }
        directories.push_back(gen_get_user_profile_directory());
        return directories;
    }

    QString header() const {
        std::string text = "Command line: " + arguments.join(' ').toStdString() +
                           "\nCurrent directory: " + current_directory.fullpath() +
                           "\nexe path: " + executable_directory.fullpath();
        if (project.has_directory()) {
            text += "\nProject path: " + project.fullpath();
        }
        return QString::fromStdString(text);
    }
};

std::unique_ptr<QFile> create_regtest_file(const REGTEST_RUN& run) {
    for (const std::string& directory : run.output_directories()) {
        auto file = std::make_unique<QFile>(QString::fromStdString(FIO_PATH(directory, REGTEST_FILE_NAME).fullpath()));
        if (file->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
            return file;
        }
    }
    return nullptr;
}

}  // namespace

VEXQ_MSG_DISPLAY::VEXQ_MSG_DISPLAY() = default;

VEXQ_MSG_DISPLAY::~VEXQ_MSG_DISPLAY() = default;

void VEXQ_MSG_DISPLAY::post_display(MSG_POST* msg, unsigned level) {
    const std::lock_guard lock(m_regtest_mutex);
    if (m_regtest_stream == nullptr) {
        return;
    }
    write_regtest_line(
        QString::fromStdString(std::string(level * INDENT_PER_LEVEL, ' ') + msg->get_msg_text_with_loc()));
    for (auto sub_message = msg->begin_submsg(); sub_message != msg->end_submsg(); ++sub_message) {
        post_display(&**sub_message, level + 1);
    }
}

int VEXQ_MSG_DISPLAY::prompt_display(MSG_PROMPT* msg) {
    VEXQ_CHECK(msg);
    if (!on_main_thread()) {
        return prompt_on_main_thread(*msg);
    }
    if (is_no_msg_box()) {
        vexq_debug("%s", msg->get_msg_text_c_str());
        return MSG_PROMPT::MSG_VALUE_OK;
    }
    VEXQ_CHECK_TEXT(has_widget_application(), "qApp != nullptr");
    return vexq_run_prompt_box(*msg);
}

void VEXQ_MSG_DISPLAY::internal_error_display(std::string text) {
    const std::string whole_text = with_version(text);
    if (!on_main_thread()) {
        // The main thread adds the version by itself.
        if (!has_widget_application() || !run_on_main_thread({"msg_tcl_internal_error_display", text})) {
            print_internal_error(whole_text);
        }
        return;
    }
    qDebug("%s", whole_text.c_str());
    if (is_no_msg_box() || !has_widget_application()) {
        if (!write_regtest_line(QString::fromStdString(whole_text))) {
            print_internal_error(whole_text);
        }
    } else if (cfg_is_on(CFG_INI_MSG_DISABLE_CRASH_REPORTER)) {
        VEXQ_IE_DLG(true, QString::fromStdString(whole_text)).exec();
    } else {
        VEXQ_CRASH_REPORTER_DLG(QString::fromStdString(text)).exec();
    }
}

void VEXQ_MSG_DISPLAY::set_in_regtest_mode() {
    const REGTEST_RUN run;
    const std::lock_guard lock(m_regtest_mutex);
    m_regtest_stream.reset();
    m_regtest_file = create_regtest_file(run);
    if (m_regtest_file != nullptr) {
        m_regtest_stream = std::make_unique<QTextStream>(m_regtest_file.get());
        m_regtest_stream->setCodec("UTF-8");
        write_regtest_line(run.header());
    }
}

void VEXQ_MSG_DISPLAY::write_to_regtest_output_file(const QString& text) {
    write_regtest_line(text.endsWith('\n') ? text.chopped(1) : text);
}

bool VEXQ_MSG_DISPLAY::write_regtest_line(const QString& line) {
    const std::lock_guard lock(m_regtest_mutex);
    if (m_regtest_stream == nullptr) {
        return false;
    }
    *m_regtest_stream << line << Qt::endl;
    return true;
}
