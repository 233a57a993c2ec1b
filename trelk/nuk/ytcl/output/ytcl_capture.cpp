#include "trelk/nuk/ytcl/output/ytcl_capture.h"

#include <algorithm>
#include <cstring>

#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/internal/ytcl_process.h"

namespace {

struct CAPTURE_BUFFER {
    char* text = nullptr;
    int size = 0;  // without the terminator; 0 while no buffer is armed
    int used = 0;
};

constinit CAPTURE_BUFFER g_capture;

Tcl_ChannelType make_channel_type() {
    Tcl_ChannelType type{};
    type.typeName = "bufout";
    type.version = TCL_CHANNEL_VERSION_4;
    type.closeProc = ytcl_close;
    type.inputProc = ytcl_buffer_input;
    type.outputProc = ytcl_buffer_output;
    type.setOptionProc = ytcl_buffer_setopt;
    type.watchProc = ytcl_buffer_watch;
    type.getHandleProc = ytcl_buffer_gethandle;
    return type;
}

}  // namespace

// Extern and exported here too, as a constant at namespace scope is otherwise local to its file.
YTCL_EXPORT extern const Tcl_ChannelType ytcl_bufout_channel_type = make_channel_type();

int ytcl_reg_new_buf_stdout(Tcl_Interp* interp, char* buffer, int size) {
    YTCL_CHECK(interp != 0);
    g_capture = {};
    if (buffer != nullptr && size > 0) {
        g_capture = {buffer, size, static_cast<int>(std::find(buffer, buffer + size, '\0') - buffer)};
    }
    return TCL_OK;
}

void ytcl_reset_capture_buffer() {
    if (g_capture.text != nullptr) {
        g_capture.text[0] = '\0';
        g_capture.used = 0;
    }
}

int ytclIOCatch::process_output(const char* text, int length) {
    if (length <= 0 || length > g_capture.size - g_capture.used) {
        return 0;
    }
    std::memcpy(g_capture.text + g_capture.used, text, static_cast<size_t>(length));
    g_capture.used += length;
    g_capture.text[g_capture.used] = '\0';
    return length;
}

int ytcl_close(ClientData, Tcl_Interp*) {
    return 0;
}

int ytcl_buffer_input(ClientData, char*, int, int*) {
    return 0;
}

int ytcl_buffer_output(ClientData, const char* text, int length, int*) {
    ytclIOCatch().process_output(text, length);
    // Tcl would offer the rest of a short write again and again.
    return length;
}

int ytcl_buffer_setopt(ClientData, Tcl_Interp*, const char*, const char*) {
    return TCL_OK;
}

void ytcl_buffer_watch(ClientData, int) {}

int ytcl_buffer_gethandle(ClientData, int, ClientData*) {
    return TCL_ERROR;
}
