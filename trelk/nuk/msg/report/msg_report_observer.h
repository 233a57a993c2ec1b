#pragma once

#include "trelk/h/ktl_callback_sys.h"
#include "trelk/nuk/msg/msg_export.h"

class MSG_REPORT;

// Learns when a report goes away; see MSG_REPORT::attach. Either side may be destroyed first.
class MSG_EXPORT MSG_REPORT_OBSERVER_IFACE : public KTL::OBSERVER_BASE {
public:
    // The report is being destroyed: drop every pointer to it.
    virtual void restore_null(MSG_REPORT* report) = 0;
};
