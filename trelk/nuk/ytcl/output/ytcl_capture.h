// Collects the output of the last ytcl_tcl_eval in a buffer of the program's. For the interpreter's thread only.
#pragma once

#include <tcl.h>

#include "trelk/nuk/ytcl/ytcl_export.h"

// Arms a buffer of size + 1 bytes, which must hold a terminated text, and returns 0. The caller keeps it alive until it
// arms another, or null. `interp` must not be null.
YTCL_EXPORT int ytcl_reg_new_buf_stdout(Tcl_Interp* interp, char* buffer, int size);

class YTCL_EXPORT ytclIOCatch {
public:
    // Appends `length` bytes and returns their number. Text that does not fit is dropped whole, and the answer is 0.
    int process_output(const char* text, int length);
};

// The channel type "bufout", whose output goes into the buffer:
//
//     Tcl_CreateChannel(&ytcl_bufout_channel_type, "captured", nullptr, TCL_WRITABLE);
YTCL_EXPORT extern const Tcl_ChannelType ytcl_bufout_channel_type;

// Its procedures. Input is always at its end, and output that is dropped still counts as written.
YTCL_EXPORT int ytcl_close(ClientData instance, Tcl_Interp* interp);
YTCL_EXPORT int ytcl_buffer_input(ClientData instance, char* buffer, int length, int* error_code = nullptr);
YTCL_EXPORT int ytcl_buffer_output(ClientData instance, const char* text, int length, int* error_code = nullptr);
YTCL_EXPORT int ytcl_buffer_setopt(ClientData instance, Tcl_Interp* interp, const char* option, const char* value);
YTCL_EXPORT void ytcl_buffer_watch(ClientData instance, int mask);
YTCL_EXPORT int ytcl_buffer_gethandle(ClientData instance, int direction, ClientData* handle);
