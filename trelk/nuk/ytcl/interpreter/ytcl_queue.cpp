#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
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

using namespace std::chrono_literals;

constexpr uint32_t FLUSH_WAIT_MS = 100;
constexpr uint32_t FREQUENT_FLUSH_WAIT_MS = 10;
constexpr uintptr_t PUMPED_MESSAGE_LIMIT = 250;

// How many commands may wait before a thread that does not wait for its own is held back. A drain of this many
// short commands takes a few milliseconds, so the GUI between two drains stays responsive.
constexpr size_t QUEUE_CAPACITY = 2000;
// A poster that is held back this long without any drain concludes that nobody drains, and stops waiting for room
// until the next drain: a main thread that waits for the poster itself must not be deadlocked by it.
constexpr auto UNDRAINED_LIMIT = 1s;

enum YTCL_QUEUE_EVAL_KIND { GLOBAL_EVAL, EVAL_EX_GLOBAL };

struct YTCL_QUEUE_ITEM {
    std::string command;
    YTCL_QUEUE_EVAL_KIND kind = GLOBAL_EVAL;
    std::string result;
    int code = TCL_ERROR;
    std::optional<THR_EVENT_OBJ> done;  // only when the poster waits
    uint64_t number = 0;                // in the order of posting
};

// Shared, because a poster may wake and leave while the flusher is still inside done->post().
using ITEM_POINTER = std::shared_ptr<YTCL_QUEUE_ITEM>;

// What a poster is to the queue.
enum class POSTER {
    MAIN,        // queues whatever the state
    WAITING,     // another thread, which waits for its command
    NOT_WAITING  // another thread, which is held back while the queue is full
};

class COMMAND_QUEUE {
public:
    // False when the queue is closed to the poster: the item then holds the reason as its result, and is not queued.
    bool push(const ITEM_POINTER& item, POSTER poster) {
        {
            THR_STD_LOCK lock(m_mutex);
            if (poster == POSTER::WAITING && m_closed_reason) {
                item->result = *m_closed_reason;
                return false;
            }
            if (poster == POSTER::NOT_WAITING) {
                wait_for_room(lock);
            }
            item->number = ++m_last_number;
            m_items.push_back(item);
        }
        m_work_posted.post();
        return true;
    }

    // The number of the command posted last; a drain runs no command posted after it began.
    uint64_t last_number() const {
        const THR_STD_LOCK lock(m_mutex);
        return m_last_number;
    }

    // Null when no command up to that number waits.
    ITEM_POINTER pop(uint64_t last) {
        ITEM_POINTER item;
        {
            const THR_STD_LOCK lock(m_mutex);
            if (m_items.empty() || m_items.front()->number > last) {
                return nullptr;
            }
            item = std::move(m_items.front());
            m_items.pop_front();
            ++m_drained;
            m_is_undrained = false;
        }
        m_room.notify_one();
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

    // Answers the waiting posters with the reason, and every later one at once, until reopen.
    void close(const std::string& reason) {
        std::deque<ITEM_POINTER> answered;
        {
            const THR_STD_LOCK lock(m_mutex);
            m_closed_reason = reason;
            auto waits = [](const ITEM_POINTER& item) { return item->done.has_value(); };
            std::ranges::copy_if(m_items, std::back_inserter(answered), waits);
            std::erase_if(m_items, waits);
        }
        m_room.notify_all();
        for (const ITEM_POINTER& item : answered) {
            item->result = reason;
            item->done->post();
        }
    }

    void reopen() {
        const THR_STD_LOCK lock(m_mutex);
        m_closed_reason.reset();
    }

private:
    void wait_for_room(THR_STD_LOCK& lock) BRENVOX_REQUIRES(m_mutex) {
        // Nobody drains a closed queue, and so nobody makes room in it.
        while (m_items.size() >= QUEUE_CAPACITY && !m_is_undrained && !m_closed_reason) {
            const uint64_t drained = m_drained;
            const bool has_room = m_room.wait_for(lock.native(), UNDRAINED_LIMIT, [&]() BRENVOX_REQUIRES(m_mutex) {
                return m_items.size() < QUEUE_CAPACITY || m_closed_reason.has_value();
            });
            if (!has_room && m_drained == drained) {
                m_is_undrained = true;
            }
        }
    }

    mutable THR_STD_MUTEX m_mutex;
    std::deque<ITEM_POINTER> m_items BRENVOX_GUARDED_BY(m_mutex);
    uint64_t m_last_number BRENVOX_GUARDED_BY(m_mutex) = 0;
    uint64_t m_drained BRENVOX_GUARDED_BY(m_mutex) = 0;
    bool m_is_undrained BRENVOX_GUARDED_BY(m_mutex) = false;
    std::optional<std::string> m_closed_reason BRENVOX_GUARDED_BY(m_mutex);
    std::condition_variable m_room;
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

// Runs what was queued when it began: commands that come in meanwhile wait for the next drain, so that a thread that
// posts without pause cannot keep the main thread from its events.
void run_queued_commands() {
    const bool was_flushing = std::exchange(t_flushing, true);
    const uint64_t last = queue().last_number();
    while (const ITEM_POINTER item = queue().pop(last)) {
        if (Tcl_Interp* const interp = ytcl_get_interpreter()) {
            evaluate(interp, *item);
        }
        if (item->done) {
            item->done->post();
        }
    }
    t_flushing = was_flushing;
}

POSTER poster_kind(bool wait) {
    if (ytcl_is_main_thread()) {
        return POSTER::MAIN;
    }
    if (wait) {
        return POSTER::WAITING;
    }
    // A thread that drains the queue itself would wait for its own room.
    return t_flushing ? POSTER::MAIN : POSTER::NOT_WAITING;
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
    } else if (ytcl_is_in_use() && !would_wait_for_itself && queue().push(item, poster_kind(wait))) {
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

void ytcl_close_queue(const std::string& reason) {
    queue().close(reason);
}

void ytcl_reopen_queue() {
    queue().reopen();
}
