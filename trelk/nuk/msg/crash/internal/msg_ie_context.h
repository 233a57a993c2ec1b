// What one internal-error report knows, and the steps that tell it to the user and to the files.
#pragma once

#include <string>

#include "trelk/nuk/msg/crash/internal/msg_call_stack.h"

struct MSG_IE_CONTEXT {
    std::string text;
    std::string custom_info;
    std::string processors_line;
    std::string sub_system;
    std::string source_file;
    int line = 0;
    MSG_CALL_STACK stack;
    bool user_visible = true;
    std::string report_text;
};

// Reads the reports' INI switches and builds what a crash will need. Runs when the library loads.
void msg_ie_prepare();

// None of the steps fails: what cannot be shown or written is left out.

// Shows the report text on the default report's display, or posts it as a debug message.
void msg_ie_show(const MSG_IE_CONTEXT& context);

void msg_ie_write_files(const MSG_IE_CONTEXT& context, bool with_notification);

// Tells the debugger and saves the results of a regression test.
void msg_ie_prepare_exit(const MSG_IE_CONTEXT& context);
