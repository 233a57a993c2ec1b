// Reports that stand in for the default report for the length of a scope:
//
//     {
//         MSG_SCOPED_REPORT step(&display);
//         run_step();  // its messages go to `step`
//     }                // its errors and critical warnings now count in the report before
//
// They nest. Create and destroy them while no other thread posts to the default report.
#pragma once

#include <memory>
#include <vector>

#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/report/msg_report.h"

// If the report before is destroyed first, no counts are carried over and the basic report becomes the default.
class MSG_EXPORT MSG_SCOPED_REPORT : public virtual MSG_REPORT, public virtual MSG_REPORT_OBSERVER_IFACE {
public:
    explicit MSG_SCOPED_REPORT(MSG_DISPLAY* display = nullptr);
    ~MSG_SCOPED_REPORT() override;

    void restore_null(MSG_REPORT* report) override;

protected:
    MSG_REPORT* previous_report() const { return m_previous_report; }

private:
    MSG_REPORT* m_previous_report;
};

// Also writes its messages to the databases of the reports that it stands in front of.
class MSG_EXPORT MSG_SCOPED_SPLIT_REPORT : public MSG_SCOPED_REPORT {
public:
    explicit MSG_SCOPED_SPLIT_REPORT(MSG_DISPLAY* display = nullptr);

    // Those of the report before, then this one. A report that is destroyed leaves the list.
    std::vector<MSG_REPORT*> get_reports() override;

    // Pauses all of them. Never null.
    std::unique_ptr<MSG_REPORT_DB_WRITE_PAUSE> flush_writes_and_pause() override;

    void post_sqlite_display(MSG_POST* msg, bool newly_suppressed) override;
    void restore_null(MSG_REPORT* report) override;

private:
    std::vector<MSG_REPORT*> m_reports;
};
