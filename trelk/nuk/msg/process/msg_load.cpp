// What the library does when it is loaded and unloaded, in order. Objects that threads may use until the process ends
// are not here: their own files build them on first use.
#include <type_traits>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/err/err_exception.h"
#include "trelk/nuk/mem/mem_messages.h"
#include "trelk/nuk/msg/crash/internal/msg_ie_context.h"
#include "trelk/nuk/msg/crash/msg_internal_error.h"
#include "trelk/nuk/msg/database/internal/msg_sqlite_registry.h"
#include "trelk/nuk/msg/debug/msg_debug.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/forms/internal/msg_tcl_command_table.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"
#include "trelk/nuk/msg/message/msg_enumerated.h"
#include "trelk/nuk/msg/message/msg_id_registrar.h"
#include "trelk/nuk/msg/process/msg_exe_init.h"
#include "trelk/nuk/msg/process/msg_initializer.h"
#include "trelk/nuk/msg/process/msg_interface.h"
#include "trelk/nuk/thr/thr_diagnostics.h"
#include "trelk/nuk/thr/thr_env.h"
#include "trelk/nuk/xml/xml_debug.h"

constinit int MSG_INITIALIZER::s_initialize_count = 0;

namespace {

// Holds one of this library's functions in the slot of a lower library, and empties the slot when it goes.
template <class FUNCTION, class SETTER_RESULT>
class CALLBACK_SLOT {
public:
    using SETTER = SETTER_RESULT (*)(FUNCTION);

    CALLBACK_SLOT(SETTER setter, std::type_identity_t<FUNCTION> function) : m_setter(setter) { m_setter(function); }
    ~CALLBACK_SLOT() { m_setter(nullptr); }
    CALLBACK_SLOT(const CALLBACK_SLOT&) = delete;
    CALLBACK_SLOT& operator=(const CALLBACK_SLOT&) = delete;

private:
    SETTER m_setter;
};

// Runs a function in its turn among the static objects.
struct LOAD_STEP {
    explicit LOAD_STEP(void (*step)()) { step(); }
};

// Saves what was posted by the static destructors of the program and of higher libraries.
struct LAST_FLUSH {
    ~LAST_FLUSH() { msg_sqlite_finish_all_displays(); }
};

void set_msg_interface(MSG_INTERFACE* interface) {
    msg_interface = interface;
}

void keep_font_caches_unmapped() {
    thr_setenv("FONTCONFIG_USE_MMAP", "0");
}

void read_break_switch() {
    err_set_break_on_unhandled_exceptions(cfg_is_on("err_break_on_unhandled_exceptions"));
}

[[maybe_unused]] const MSG_INITIALIZER g_initializer;
const LOAD_STEP g_environment(keep_font_caches_unmapped);
const MSG_ID_REGISTRAR g_builtin_ids(msg_get_builtin_ids());
const LOAD_STEP g_internal_errors(msg_ie_prepare);
const LOAD_STEP g_tcl_commands(msg_register_tcl_commands);

const CALLBACK_SLOT g_interface(set_msg_interface, &msg_interface_export);
const CALLBACK_SLOT g_err_report(err_set_report_func, MSG_INTERNAL_ERROR::report);
const CALLBACK_SLOT g_thr_report(thr_set_report_func, MSG_INTERNAL_ERROR::report);
const CALLBACK_SLOT g_fatal_report(err_set_report_fatal_exception_func, MSG_INTERNAL_ERROR::report_fatal);
const CALLBACK_SLOT g_error_format(err_set_format_ie_msg_func, MSG_DISPLAY::format_ie_msg);
const CALLBACK_SLOT g_enumerated_builder(err_set_get_enumerated_msg_func, msg_get_enumerated_message);
const CALLBACK_SLOT g_enumerated_poster(err_set_post_enumerated_msg_func, msg_post_enumerated_message);
const LOAD_STEP g_break_switch(read_break_switch);
const CALLBACK_SLOT g_xml_debug(xml_set_msg_local_vdebug_callback, msg_local_vdebug);
const CALLBACK_SLOT g_mem_debug(mem_set_msg_local_vdebug_callback, msg_local_vdebug);
const CALLBACK_SLOT g_mem_info(mem_set_msg_local_vinfo_callback, msg_local_vinfo);
const LOAD_STEP g_out_of_memory(msg_initialize_out_of_memory_handler);
const LAST_FLUSH g_last_flush;

}  // namespace
