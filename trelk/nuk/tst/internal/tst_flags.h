#pragma once

// Whether a message posted now comes from Tcl although posts from Tcl are not to be recorded.
bool tst_is_message_ignored();
