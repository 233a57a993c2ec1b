#include "jiv/vexq/app/vexq_app.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFontDatabase>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <utility>

#include "jiv/rizi/rizi_registry.h"
#include "jiv/vexq/app/internal/vexq_app_event_filter.h"
#include "jiv/vexq/app/internal/vexq_qt_messages.h"
#include "jiv/vexq/app/vexq_logger.h"
#include "jiv/vexq/internal/vexq_debug.h"
#include "jiv/vexq/resources/vexq_gdi_manager.h"
#include "jiv/vexq/widgets/vexq_proxy_style.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/gen_process.h"
#include "trelk/nuk/gen/machine/gen_machine.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/profiling/gen_profile_bins.h"
#include "trelk/nuk/gen/tracking/gen_undo_redo.h"
#include "trelk/nuk/mem/mem_malloc_extension.h"
#include "trelk/nuk/mem/tracking/mem_tracking.h"
#include "trelk/nuk/mem/tracking/mem_tracking_reports.h"
#include "trelk/nuk/msg/debug/msg_d.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/put/put_processor_manager.h"
#include "trelk/nuk/thr/thr_env.h"
#include "trelk/nuk/thr/thr_pump.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

namespace {

constexpr int TCL_FLUSH_INTERVAL_MS = 100;
constexpr int DEFAULT_MAX_CONCURRENCY = 4;
constexpr double GUI_MEMORY_RELEASE_RATE = 256.0;
constexpr const char* QUEUE_CLOSED_TEXT = "The application is ending";
constexpr const char* DRAIN_AGAIN_TIMER = "vexq_drain_again";

constexpr const char* FONT_FILES[] = {
    "OpenSans-Bold.ttf",      "OpenSans-BoldItalic.ttf", "OpenSans-Italic.ttf", "OpenSans-Regular.ttf",
    "OpenSans-Semibold.woff", "OpenSans-Bold.woff",      "OpenSans-Light.woff", "OpenSans-Regular.woff",
};

void vexq_set_allocator_release_rate() {
    using namespace MEM::MALLOC_EXTENSION;
    if (qEnvironmentVariableIsSet("TCMALLOC_RELEASE_RATE")) {
        vexq_debug("TCMALLOC_RELEASE_RATE set by user");
    } else {
        set_memory_release_rate(GUI_MEMORY_RELEASE_RATE);
        print_message("TCMALLOC_RELEASE_RATE set to approporiate rate by GUI");
    }
    print_message(QString::asprintf("TCMALLOC_RELEASE_RATE is: %f", get_memory_release_rate()).toStdString());
}

std::string executable_base_name() {
    const std::string file = gen_get_executable_filename();
    return file.substr(0, file.find('.'));
}

void initialize_parallel_processing() {
    static const int cap = std::max(1, cfg_get_int_value("vexq_max_tbb_concurrency", DEFAULT_MAX_CONCURRENCY));
    int cores = 0;
    if (!GEN_MACHINE_INFO::get_core_cpu_count(&cores)) {
        cores = 1;
    }
    int threads = 0;
    if (!GEN_MACHINE_INFO::get_logical_cpu_count(&threads)) {
        threads = cores;
    }
    // Under an affinity mask there may be fewer threads than cores, which the manager refuses. With the cores
    // bounded by the threads, a switch for hyperthreading would change nothing, so there is none.
    threads = std::min(threads, cap);
    PUT_PROCESSOR_MANAGER::initialize(std::min(cores, threads), threads);
}

// The GUI thread's alone.
bool is_closed_until_a_loop_runs = false;

// These two keep the windows alive while the main thread waits in one of the lower libraries.
bool has_pending_events() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher != nullptr && dispatcher->hasPendingEvents();
}

void dispatch_pending_events() {
    QCoreApplication::processEvents();
}

}  // namespace

char** VEXQ_APP::copy_argv_for_qt(int argc, const char* const* argv) {
    vexq_install_qt_message_filter();
    vexq_set_allocator_release_rate();
    qputenv("QMLSCENE_DEVICE", "software");
    thr_setenv("QML_DISABLE_DISK_CACHE", "1");
    setStyle(new VEXQ_PROXY_STYLE);
    if (argc < 1 || argv == nullptr) {
        return nullptr;
    }
    auto* copy = new char* [static_cast<size_t>(argc) + 1] {};
    for (int index = 0; index < argc && argv[index] != nullptr; ++index) {
        copy[index] = qstrdup(argv[index]);
    }
    return copy;
}

VEXQ_APP::VEXQ_APP(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt has just adopted the user's locale, but files and messages must keep the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    if (cfg_is_on("vexq_app_debug_break", false)) {
        gen_debug_break(true);
    }
    vexq_install_qt_message_handler();
    m_undo_redo_mgr = std::make_unique<GEN_UNDO_REDO_MGR>();
    m_logger = std::make_unique<VEXQ_LOGGER>();
    vexq_load_fonts_from_resources();
    RIZI_REGISTRY::migrate_registry_settings();
    vexq_create_gdi_manager();

    m_was_ui_process = gen_get_is_ui_process();
    m_was_qt = gen_get_is_qt();
    gen_set_is_ui_process(true);
    gen_set_is_qt(true);
    thr_win32_set_message_source_func(has_pending_events, dispatch_pending_events);
}

VEXQ_APP::~VEXQ_APP() {
    thr_win32_set_message_source_func(nullptr, nullptr);
    m_undo_redo_mgr.reset();
    m_logger.reset();
    QFontDatabase::removeAllApplicationFonts();
    vexq_delete_gdi_manager();
    gen_set_is_ui_process(m_was_ui_process);
    gen_set_is_qt(m_was_qt);
}

bool VEXQ_APP::init_instance(int argc, const char** argv) {
    ytcl_reopen_queue();
    // Once an event loop has ended nothing drains the queue, and a worker that waits for the GUI would wait for ever.
    // Qt ends every exec() so, not only the last: a program may run a loop for a start-up window first. When a loop
    // waits for events again, its timer drains the queue, which then opens again. exit_instance closes it for good.
    is_closed_until_a_loop_runs = false;
    connect(this, &QCoreApplication::aboutToQuit, this, [] {
        ytcl_close_queue(QUEUE_CLOSED_TEXT);
        is_closed_until_a_loop_runs = true;
    });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [] {
        if (std::exchange(is_closed_until_a_loop_runs, false)) {
            ytcl_reopen_queue();
        }
    });
    installEventFilter(new VEXQ_APP_EVENT_FILTER(this));
    installEventFilter(m_logger.get());
    msg_exe_init(argc, argv);

    auto* tcl_timer = new QTimer(this);
    connect(tcl_timer, &QTimer::timeout, this, &VEXQ_APP::flush_tcl_queue);
    tcl_timer->start(TCL_FLUSH_INTERVAL_MS);
    auto* drain_again = new QTimer(this);
    drain_again->setObjectName(DRAIN_AGAIN_TIMER);
    drain_again->setSingleShot(true);
    drain_again->setInterval(0);
    connect(drain_again, &QTimer::timeout, this, &VEXQ_APP::flush_tcl_queue);

    const std::string name = executable_base_name();
    mem_set_tbb_exe_string(name.c_str());
    GEN_PROFILE_BINS::initialize(name.c_str(), true, MSG_D::debug_messages_enabled(nullptr));
    initialize_parallel_processing();
    return true;
}

void VEXQ_APP::exit_instance() {
    is_closed_until_a_loop_runs = false;
    ytcl_close_queue(QUEUE_CLOSED_TEXT);
    const std::string name = executable_base_name();
    msg_exe_fini();
    GEN_PROFILE_BINS::finalize(name.c_str(), true);
    mem_shutdown_tbb_tracking();
}

VEXQ_MAIN_WINDOW* VEXQ_APP::get_main_window() {
    return nullptr;
}

void VEXQ_APP::flush_tcl_queue() {
    ytcl_flush_queue(false, false);
    // A drain runs only what was queued when it began. What is left runs as soon as the events that wait meanwhile
    // have been handled, not a whole interval later; while draining is switched off, only the timer tries again.
    if (ytcl_get_is_flush_queue_enabled() && ytcl_is_ytcl_queue_empty() == 0) {
        if (auto* drain_again = findChild<QTimer*>(DRAIN_AGAIN_TIMER, Qt::FindDirectChildrenOnly)) {
            drain_again->start();
        }
    }
}

void vexq_load_fonts_from_resources() {
    for (const char* name : FONT_FILES) {
        QFile file(QString(":/fonts/") + name);
        if (file.open(QIODevice::ReadOnly)) {
            QFontDatabase::addApplicationFontFromData(file.readAll());
        }
    }
}
