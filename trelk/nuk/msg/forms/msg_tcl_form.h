#pragma once

#include <memory>

#include "trelk/nuk/msg/message/msg_post.h"

// Rebuilds a tree from the fields of a Tcl form, that is from what stands between its outer braces. Nothing is
// evaluated. Null when the form is unreadable or has more than 256 levels; other unreadable sub-messages and locations
// are left out. The interpreter's result is overwritten, so call it on the interpreter's thread.
MSG_EXPORT std::unique_ptr<MSG_POST> msg_read_tcl_form(Tcl_Interp* interp, const char* fields);
