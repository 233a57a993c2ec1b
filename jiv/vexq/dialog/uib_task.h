#pragma once

#include <cstdint>
#include <string>

// A long piece of work that VEXQ_PROGRESS_BAR_DIALOG can run. The work itself may go on in any thread; the dialog
// calls these operations from the GUI thread only.
class UIB_TASK {
public:
    virtual ~UIB_TASK() = default;

    // Blocks until the work is done, or for about that long.
    virtual void wait(int milliseconds) = 0;
    virtual bool is_done() = 0;
    // In percent, 0 to 100.
    virtual uint8_t get_progress() = 0;
    // One line for the dialog's label.
    virtual std::string get_status_text() = 0;
    // Starts the work without waiting for its end.
    virtual void start() = 0;
    // Called once after success.
    virtual void finish() = 0;
    // Asks the work to stop. It may come before start(), which is then never called.
    virtual void cancel() = 0;
};
