#include "trelk/nuk/msg/report/msg_scoped_report.h"

namespace {

int count_of(MSG_REPORT& report, MSG_POST_TYPE type) {
    int count = 0;
    report.get_message_count(type, &count);
    return count;
}

}  // namespace

MSG_SCOPED_REPORT::MSG_SCOPED_REPORT(MSG_DISPLAY* display) : m_previous_report(msg_get_default_report()) {
    // Not through the constructor: the most derived class builds the virtual base, and need not pass the display on.
    if (display != nullptr) {
        MSG_REPORT::set_display(display);
    }
    m_previous_report->attach(this);
    msg_set_default_report(this);
}

MSG_SCOPED_REPORT::~MSG_SCOPED_REPORT() {
    if (m_previous_report != nullptr) {
        for (const MSG_POST_TYPE type : {MSG_TYPE_ERROR, MSG_TYPE_CRITICAL_WARNING}) {
            m_previous_report->set_message_count(type, count_of(*m_previous_report, type) + count_of(*this, type));
        }
    }
    msg_set_default_report(m_previous_report);
    MSG_REPORT::set_display(nullptr);
}

void MSG_SCOPED_REPORT::restore_null(MSG_REPORT* /*report*/) {
    m_previous_report = nullptr;
}

MSG_SCOPED_SPLIT_REPORT::MSG_SCOPED_SPLIT_REPORT(MSG_DISPLAY* display)
    : MSG_SCOPED_REPORT(display), m_reports(previous_report()->get_reports()) {
    m_reports.push_back(this);
    for (MSG_REPORT* report : m_reports) {
        report->attach(this);
    }
}

std::vector<MSG_REPORT*> MSG_SCOPED_SPLIT_REPORT::get_reports() {
    return m_reports;
}

std::unique_ptr<MSG_REPORT_DB_WRITE_PAUSE> MSG_SCOPED_SPLIT_REPORT::flush_writes_and_pause() {
    MSG_REPORT_DB_WRITE_PAUSE_MULTI_REPORT::PAUSES pauses;
    // Oldest report first, as the outer split reports do it, so that two threads cannot hold each other's next lock.
    for (MSG_REPORT* report : m_reports) {
        pauses.push_back(report == this ? MSG_REPORT::flush_writes_and_pause() : report->flush_writes_and_pause());
    }
    return std::make_unique<MSG_REPORT_DB_WRITE_PAUSE_MULTI_REPORT>(std::move(pauses));
}

void MSG_SCOPED_SPLIT_REPORT::post_sqlite_display(MSG_POST* msg, bool newly_suppressed) {
    for (MSG_REPORT* report : m_reports) {
        report->MSG_REPORT::post_sqlite_display(msg, newly_suppressed);
    }
}

void MSG_SCOPED_SPLIT_REPORT::restore_null(MSG_REPORT* report) {
    std::erase(m_reports, report);
    if (report == previous_report()) {
        MSG_SCOPED_REPORT::restore_null(report);
    }
}
