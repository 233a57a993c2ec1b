#include "trelk/nuk/msg/forms/msg_tcl_commands.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/crash/msg_crash_report_manager.h"
#include "trelk/nuk/msg/display/msg_display.h"
#include "trelk/nuk/msg/forms/internal/msg_tcl_command_table.h"
#include "trelk/nuk/msg/forms/msg_tcl_form.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/message/internal/msg_builtin_messages.h"
#include "trelk/nuk/msg/message/msg_prompt.h"
#include "trelk/nuk/msg/report/msg_report.h"
#include "trelk/nuk/tst/tst_main.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

// Extern and exported in the definition too: a constant at namespace scope is otherwise local to its file, and hidden
// unless a declaration that exports it happens to come first.
MSG_EXPORT extern constexpr const char* msg_tcl_post_cmd = "msg_tcl_post_message";
MSG_EXPORT extern constexpr const char* msg_tcl_ie_cmd = "msg_tcl_internal_error";

namespace {

constexpr int MAX_HANDLE_ARGUMENTS = 10;

// Keeps a message that Tcl code posts out of the regression record, unless such messages are allowed there.
class TCL_POST_SCOPE {
public:
    TCL_POST_SCOPE() { mark(true); }
    ~TCL_POST_SCOPE() { mark(false); }
    TCL_POST_SCOPE(const TCL_POST_SCOPE&) = delete;
    TCL_POST_SCOPE& operator=(const TCL_POST_SCOPE&) = delete;

private:
    void mark(bool in_progress) const {
        if (m_is_marked) {
            tst_set_in_tcl_post_message(in_progress);
        }
    }

    const bool m_is_marked = !tst_get_allow_tcl_post_message();
};

// The address 0 stands for the default report. Null when the word is no address.
MSG_REPORT* read_report(const char* word) {
    int64_t address = 0;
    if (ytcl_get_ptr(nullptr, word, &address) != TCL_OK) {
        return nullptr;
    }
    return address != 0 ? reinterpret_cast<MSG_REPORT*>(address) : msg_get_default_report();
}

bool names_type(const char* word, MSG_POST_TYPE type) {
    return gen_stricmp(word, msg_get_type_string(type)) == 0;
}

int fail_with(Tcl_Interp* interp, const char* text) {
    ytcl_tcl_output(interp, text, true);
    return TCL_ERROR;
}

// The commands. Each gets the words after its name, whose number has been checked.

int post_message_handle(Tcl_Interp* interp, const char* type, const char* level, const char* name, const char* list) {
    const MSG_SPLIT_LIST arguments(interp, list);
    if (!arguments) {
        return TCL_ERROR;
    }
    if (arguments.size() > MAX_HANDLE_ARGUMENTS) {
        return fail_with(interp, "too_many_args");
    }
    const std::string letter = names_type(type, MSG_TYPE_INFO) ? "I" : names_type(type, MSG_TYPE_WARNING) ? "W" : "E";
    const auto message = msg_create_builtin_msg_by_handle(letter + "MSG_" + name, arguments.elements());
    if (!message) {
        return fail_with(interp, "illegal_handle");
    }
    message->set_severity_level(gen_atoi(level));
    message->post();
    return TCL_OK;
}

// The message goes straight to the report, so that it keeps the time at which it was first posted.
int post_message(Tcl_Interp* interp, const char* report_address, const char* form) {
    const std::unique_ptr<MSG_POST> message = msg_read_tcl_form(interp, form);
    MSG_REPORT* report = message ? read_report(report_address) : nullptr;
    if (report == nullptr) {
        return TCL_ERROR;
    }
    message->set_report(report);
    const TCL_POST_SCOPE scope;
    report->post(message.get());
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int get_message_count(Tcl_Interp* interp, const char* report_address, const char* type_name) {
    MSG_REPORT* report = read_report(report_address);
    for (int number = MSG_TYPE_ERROR; report != nullptr && number < MSG_TYPE_INVALID; ++number) {
        if (const auto type = static_cast<MSG_POST_TYPE>(number); names_type(type_name, type)) {
            int count = 0;
            report->get_message_count(type, &count);
            Tcl_SetObjResult(interp, Tcl_NewIntObj(count));
            return TCL_OK;
        }
    }
    return TCL_ERROR;
}

// Shows a child's internal error; this process goes on.
int internal_error(Tcl_Interp* /*interp*/, const char* report_address, const char* text) {
    MSG_REPORT* report = read_report(report_address);
    if (report == nullptr) {
        return TCL_ERROR;
    }
    MSG_CRASH_REPORT_MANAGER::get_crash_report_manager()->set_crash_from_ipc(true);
    report->internal_error(text);
    return TCL_OK;
}

int enable_eda_socket(Tcl_Interp* /*interp*/) {
    MSG_REPORT::enable_eda_socket();
    return TCL_OK;
}

int show(MSG_POST* message) {
    if (message == nullptr) {
        return TCL_ERROR;
    }
    message->get_active_report()->get_display()->post_display(message, 0);
    return TCL_OK;
}

int post_display(Tcl_Interp* /*interp*/, const char* address) {
    return show(static_cast<MSG_POST*>(msg_read_address(address)));
}

int post_display_and_delete(Tcl_Interp* /*interp*/, const char* address) {
    const std::unique_ptr<MSG_POST> message(static_cast<MSG_POST*>(msg_read_address(address)));
    return show(message.get());
}

int prompt_display(Tcl_Interp* interp, const char* address) {
    auto* prompt = static_cast<MSG_PROMPT*>(msg_read_address(address));
    if (prompt == nullptr) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(prompt->get_active_report()->get_display()->prompt_display(prompt)));
    return TCL_OK;
}

int internal_error_display(Tcl_Interp* /*interp*/, const char* text) {
    if (text == nullptr) {
        return TCL_ERROR;
    }
    msg_get_default_report()->get_display()->internal_error_display(text);
    return TCL_OK;
}

template <bool ENABLED>
int switch_msg_box(Tcl_Interp* interp) {
    MSG_DISPLAY::set_no_msg_box(!ENABLED);
    msg_set_result(interp, "1");
    return TCL_OK;
}

template <class... WORDS>
int call(int (*body)(Tcl_Interp*, WORDS...), Tcl_Interp* interp, std::span<const char*> words) {
    const auto spread = [&]<size_t... INDEX>(std::index_sequence<INDEX...>) {
        return body(interp, words[INDEX]...);
    };
    return words.size() == sizeof...(WORDS) ? spread(std::index_sequence_for<WORDS...>()) : TCL_ERROR;
}

// The command procedure of a body with one parameter for each word. Another number of words fails without a text.
template <auto BODY>
int command(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
    Tcl_ResetResult(interp);
    return call(BODY, interp, {argv + 1, argv + argc});
}

int puts_command(ClientData, Tcl_Interp* /*interp*/, int argc, const char* argv[]) {
    const bool no_newline = argc == 3 && argv[1] == std::string_view("-nonewline");
    std::printf(no_newline ? "%s" : "%s\n", argv[argc - 1]);
    if (!MSG_DISPLAY::buffer_stdout()) {
        std::fflush(stdout);
    }
    return TCL_OK;
}

int flush_stdout_command(ClientData, Tcl_Interp* /*interp*/, int /*argc*/, const char* /*argv*/[]) {
    std::fflush(stdout);
    return TCL_OK;
}

constinit YTCL_CALLBACK commands[] = {
    {command<post_message_handle>, "msg_tcl_post_message_handle"},
    {command<post_message>, msg_tcl_post_cmd},
    {command<get_message_count>, "msg_tcl_get_message_count"},
    {command<internal_error>, msg_tcl_ie_cmd},
    {command<enable_eda_socket>, "msg_tcl_enable_eda_socket"},
    {command<post_display>, "msg_tcl_post_display"},
    {command<post_display_and_delete>, "msg_tcl_post_display_and_delete"},
    {command<prompt_display>, "msg_tcl_prompt_display"},
    {command<internal_error_display>, "msg_tcl_internal_error_display"},
    {command<switch_msg_box<false>>, "msg_tcl_disable_msg_box"},
    {command<switch_msg_box<true>>, "msg_tcl_enable_msg_box"},
    {puts_command, "msg_tcl_puts"},
    {flush_stdout_command, "msg_tcl_flush_stdout"},
    {command<post_display>, "postMessage"},
    {command<switch_msg_box<false>>, "disable_msg_box"},
    {command<switch_msg_box<true>>, "enable_msg_box"},
    {},
};

}  // namespace

void msg_register_tcl_commands() {
    ytcl_register_callbacks(commands);
}
