#include "jiv/vexq/app/vexq_process.h"

#include <QDebug>
#include <atomic>
#include <optional>

#include "jiv/vexq/app/vexq_global.h"
#include "jiv/vexq/internal/vexq_check.h"
#include "trelk/nuk/ipc/ipc_command.h"
#include "trelk/nuk/thr/thr_command_line.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

constexpr int POLL_INTERVAL_MS = 500;
constexpr uint64_t SHORTEST_WAIT_MS = 1;

std::string make_command_line(const QString& program, const QStringList& arguments) {
    const auto quote = [](const QString& word) { return thr_quote_argument(vexq_qstring_to_stl_string(word)); };
    std::string line = quote(program) + ' ';
    for (int index = 0; index < arguments.size(); ++index) {
        line += (index > 0 ? " " : "") + quote(arguments[index]);
    }
    return line;
}

}  // namespace

// The runner, together with the thread on which it blocks.
class VEXQ_IPC_PROCESS_IMPL : public IPC_COMMAND {
public:
    // Nobody writes to the child's input, so it is closed from the start: a child that reads it must see its end.
    VEXQ_IPC_PROCESS_IMPL() {
        disable_tcl_mode();
        close_stdin();
    }

    void start(std::string command_line) {
        VEXQ_CHECK_TEXT(m_worker == nullptr, "the process was already started");
        m_command_line = std::move(command_line);
        m_worker = thr_thread_create(work, this);
    }

    // Kills the child with its descendants, whenever it is called: one that has not been started yet is killed as
    // soon as the run has it.
    void request_stop() {
        m_is_stop_requested = true;
        terminate(0);
    }

    // Kills the child and waits for the thread.
    void stop() {
        if (m_worker != nullptr) {
            request_stop();
            thr_thread_wait(m_worker);
        }
    }

    const char* command_line() const { return m_command_line.c_str(); }

    // Nothing while the child runs, and for good when it could not be started.
    std::optional<int> exit_code() {
        const bool is_known = m_has_returned && get_process_status(SHORTEST_WAIT_MS) == FINISHED;
        return is_known ? std::optional(m_exit_code.exit_code) : std::nullopt;
    }

protected:
    void process_line(const std::string& /*line*/) override {}

    bool is_stopped() override {
        if (m_is_stop_requested) {
            terminate(0);  // the run itself would end the child alone
        }
        return m_is_stop_requested;
    }

private:
    static void* work(void* argument) {
        auto* ipc_process = static_cast<VEXQ_IPC_PROCESS_IMPL*>(argument);
        VEXQ_CHECK(ipc_process);
        ipc_process->run(ipc_process->m_command_line, {}, false, &ipc_process->m_exit_code);
        ipc_process->m_has_returned = true;
        return nullptr;
    }

    std::string m_command_line;
    THR_PROCESS_EXIT_CODE m_exit_code;
    std::atomic<bool> m_has_returned = false;  // the status turns FINISHED before the code is stored
    std::atomic<bool> m_is_stop_requested = false;
    THR_THREAD_ID m_worker = nullptr;
};

VEXQ_PROCESS::VEXQ_PROCESS(QObject* parent) : QProcess(parent) {}

VEXQ_PROCESS::~VEXQ_PROCESS() = default;

void VEXQ_PROCESS::start() {
    start(m_program, m_arguments);
}

void VEXQ_PROCESS::start(const QString& program, const QStringList& arguments, OpenMode mode) {
    QProcess::start(program, arguments, mode);
}

VEXQ_IPC_PROCESS::VEXQ_IPC_PROCESS(QObject* parent)
    : QObject(parent), m_impl(std::make_unique<VEXQ_IPC_PROCESS_IMPL>()) {
    connect(&m_poll_timer, &QTimer::timeout, this, &VEXQ_IPC_PROCESS::thread_poll_timer);
}

VEXQ_IPC_PROCESS::~VEXQ_IPC_PROCESS() {
    m_impl->stop();
}

bool VEXQ_IPC_PROCESS::is_starting_or_running() {
    const IPC_COMMAND::STATUS status = m_impl->get_process_status(SHORTEST_WAIT_MS);
    return status == IPC_COMMAND::STARTING || status == IPC_COMMAND::RUNNING;
}

void VEXQ_IPC_PROCESS::start(const QString& program, const QStringList& arguments) {
    const std::string command_line = make_command_line(program, arguments);
    qDebug() << "Process starting: >" << command_line.c_str() << "<";
    m_impl->start(command_line);
    m_poll_timer.start(POLL_INTERVAL_MS);
}

void VEXQ_IPC_PROCESS::terminate() {
    m_impl->request_stop();
}

void VEXQ_IPC_PROCESS::thread_poll_timer() {
    if (const std::optional<int> exit_code = m_impl->exit_code()) {
        m_poll_timer.stop();
        qDebug() << "Process finished: >" << m_impl->command_line() << "< with exit code:" << *exit_code;
        Q_EMIT finished(*exit_code);
    }
}
