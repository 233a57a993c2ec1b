#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

#include <tcl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/thr/thr_event.h"
#include "trelk/nuk/thr/thr_pump.h"
#include "trelk/nuk/thr/thr_std_mutex.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

constexpr uint32_t FLUSH_WAIT_MS = 100;
constexpr uint32_t FREQUENT_FLUSH_WAIT_MS = 10;
constexpr uintptr_t PUMPED_MESSAGE_LIMIT = 250;

enum YTCL_QUEUE_EVAL_KIND { GLOBAL_EVAL, EVAL_EX_GLOBAL };

struct YTCL_QUEUE_ITEM {
    std::string command;
    YTCL_QUEUE_EVAL_KIND kind = GLOBAL_EVAL;
    std::string result;
    int code = TCL_ERROR;
    std::optional<THR_EVENT_OBJ> done;  // only when the poster waits
};

// Shared, because a poster may wake and leave while the flusher is still inside done->post().
using ITEM_POINTER = std::shared_ptr<YTCL_QUEUE_ITEM>;

class COMMAND_QUEUE {
public:
    void push(ITEM_POINTER item) {
        {
            const THR_STD_LOCK lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_work_posted.post();
    }

    // Null when the queue is empty.
    ITEM_POINTER pop() {
        const THR_STD_LOCK lock(m_mutex);
        if (m_items.empty()) {
            return nullptr;
        }
        ITEM_POINTER item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    bool empty() const {
        const THR_STD_LOCK lock(m_mutex);
        return m_items.empty();
    }

    void wait_for_work() {
        static const uint32_t limit_ms =
            cfg_is_on("ytcl_frequent_queue_flush") ? FREQUENT_FLUSH_WAIT_MS : FLUSH_WAIT_MS;
        m_work_posted.wait(limit_ms);
        m_work_posted.reset();
    }

private:
    mutable THR_STD_MUTEX m_mutex;
    std::deque<ITEM_POINTER> m_items BRENVOX_GUARDED_BY(m_mutex);
    THR_EVENT_OBJ m_work_posted;
};

constinit std::atomic<bool> g_flush_enabled = true;

// Never destroyed: threads may post while the process ends.
COMMAND_QUEUE& queue() {
    static BRENVOX_NO_DESTRUCTOR<COMMAND_QUEUE> commands;
    return *commands;
}

void evaluate(Tcl_Interp* interp, YTCL_QUEUE_ITEM& item) {
    const char* const command = item.command.c_str();
    item.code =
        item.kind == GLOBAL_EVAL ? Tcl_GlobalEval(interp, command) : Tcl_EvalEx(interp, command, -1, TCL_EVAL_GLOBAL);
    item.result = Tcl_GetStringResult(interp);
}

// True on the thread that is evaluating queued commands right now.
thread_local bool t_flushing = false;

void run_queued_commands() {
    const bool was_flushing = std::exchange(t_flushing, true);
    while (const ITEM_POINTER item = queue().pop()) {
        if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
            evaluate(interp, *item);
        }
        if (item->done) {
            item->done->post();
        }
    }
    t_flushing = was_flushing;
}

int ytcl_enqueue_command(const char* command, bool wait, YTCL_QUEUE_EVAL_KIND kind, std::string* result) {
    YTCL_CHECK(command != NULL);
    const auto item = std::make_shared<YTCL_QUEUE_ITEM>();
    item->command = command;
    item->kind = kind;
    if (wait) {
        item->done.emplace();
    }

    const bool flushes_here = ytcl_is_main_thread() && g_flush_enabled;
    const bool would_wait_for_itself = wait && ytcl_is_main_thread() && !flushes_here;
    if (flushes_here && t_flushing && ytcl_is_in_use()) {
        // Posted by a queued command: flushing again from here would nest once more for every such command
        // while other threads keep the queue filled, so this one runs at once, ahead of the rest.
        if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
            evaluate(interp, *item);
        }
    } else if (ytcl_is_in_use() && !would_wait_for_itself) {
        queue().push(item);
        if (flushes_here) {
            queue().wait_for_work();
            run_queued_commands();
        }
        if (wait) {
            item->done->wait();
        }
    }

    if (!wait) {
        return TCL_OK;
    }
    if (result != nullptr) {
        *result = std::move(item->result);
    }
    return item->code;
}

}  // namespace

int ytcl_post(const char* command, bool wait, std::string* result) {
    return ytcl_enqueue_command(command, wait, GLOBAL_EVAL, result);
}

int ytcl_post_tcl_eval(const char* command, bool wait, std::string* result) {
    return ytcl_enqueue_command(command, wait, EVAL_EX_GLOBAL, result);
}

void ytcl_flush_queue(bool wait_for_work, bool pump_messages) {
    if (!g_flush_enabled) {
        return;
    }
    if (wait_for_work) {
        queue().wait_for_work();
        if (pump_messages) {
            thr_win32_pump_messages(PUMPED_MESSAGE_LIMIT);
        }
    }
    run_queued_commands();
}

int ytcl_is_ytcl_queue_empty() {
    return queue().empty() ? 1 : 0;
}

void ytcl_set_is_flush_queue_enabled(bool enabled) {
    g_flush_enabled = enabled;
}

bool ytcl_get_is_flush_queue_enabled() {
    return g_flush_enabled;
}
