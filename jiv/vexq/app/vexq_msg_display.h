#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/msg/display/msg_display.h"

class QFile;
class QString;
class QTextStream;

// The display of a GUI program, which installs it on its default report. Prompts become message boxes and internal
// errors open the crash reporter. Posted messages are shown nowhere: that is left to the program's own views.
//
// Any thread may call it. Windows open on the main thread only; another thread hands its request over through the Tcl
// queue and waits. Without a widget application an internal error goes to the console, and a prompt is one.
class VEXQ_EXPORT VEXQ_MSG_DISPLAY : public MSG_DISPLAY {
public:
    VEXQ_MSG_DISPLAY();
    ~VEXQ_MSG_DISPLAY() override;

    void post_display(MSG_POST* msg, unsigned level) override;

    // With message boxes switched off the answer is OK. A prompt that cannot reach the main thread is declined.
    int prompt_display(MSG_PROMPT* msg) override;

    void internal_error_display(std::string text) override;

    // From now on messages are written to "tessan_output.out", so that the runs of a test can be compared. When that
    // file can be created nowhere, nothing is written.
    void set_in_regtest_mode();

    // Writes the text as a whole line; does nothing outside regression-test mode.
    void write_to_regtest_output_file(const QString& text);

private:
    // False when there is no regression-test file.
    bool write_regtest_line(const QString& line);

    std::recursive_mutex m_regtest_mutex;  // recursive: writing may cause a Qt message, which is written too
    std::unique_ptr<QFile> m_regtest_file;
    std::unique_ptr<QTextStream> m_regtest_stream;  // null outside regression-test mode
};
