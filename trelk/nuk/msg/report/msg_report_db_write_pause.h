// While a pause lives, the message databases that it covers are not written; posting goes on into their queues.
// Destroy it on the thread that took it, and before its reports are destroyed or bound to other files.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/thr/thr_mutex.h"

class MSG_EXPORT MSG_REPORT_DB_WRITE_PAUSE {
public:
    virtual ~MSG_REPORT_DB_WRITE_PAUSE() = default;
};

class MSG_EXPORT MSG_REPORT_DB_WRITE_PAUSE_SINGLE_REPORT : public MSG_REPORT_DB_WRITE_PAUSE {
public:
    explicit MSG_REPORT_DB_WRITE_PAUSE_SINGLE_REPORT(std::unique_lock<THR_MUTEX_OBJ> writer_lock)
        : m_writer_lock(std::move(writer_lock)) {}

private:
    std::unique_lock<THR_MUTEX_OBJ> m_writer_lock;
};

// Holds several pauses, of which some may be null, and ends them from the first to the last.
class MSG_EXPORT MSG_REPORT_DB_WRITE_PAUSE_MULTI_REPORT : public MSG_REPORT_DB_WRITE_PAUSE {
public:
    using PAUSES = std::vector<std::unique_ptr<MSG_REPORT_DB_WRITE_PAUSE>>;

    explicit MSG_REPORT_DB_WRITE_PAUSE_MULTI_REPORT(PAUSES pauses) : m_pauses(std::move(pauses)) {}

    ~MSG_REPORT_DB_WRITE_PAUSE_MULTI_REPORT() override {
        for (auto& pause : m_pauses) {
            pause.reset();
        }
    }

private:
    PAUSES m_pauses;
};
