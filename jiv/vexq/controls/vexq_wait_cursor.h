#pragma once

#include "jiv/vexq/vexq_export.h"

// Shows the wait cursor in the whole application for as long as the object lives. Wait cursors nest.
// GUI thread only.
class VEXQ_EXPORT VEXQ_WAIT_CURSOR {
public:
    // An inactive object does nothing.
    explicit VEXQ_WAIT_CURSOR(bool active = true);
    ~VEXQ_WAIT_CURSOR();

    VEXQ_WAIT_CURSOR(const VEXQ_WAIT_CURSOR&) = delete;

    // Copies only whether the destructor restores the cursor.
    VEXQ_WAIT_CURSOR& operator=(const VEXQ_WAIT_CURSOR&) = default;

    // For waits that fit no scope. Match each begin with one end.
    static void begin();
    static void end();

private:
    bool m_active;
};
