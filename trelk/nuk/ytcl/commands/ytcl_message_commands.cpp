// Commands that reach the message library through its own Tcl commands, and those that write debug messages.

#include <fmt/format.h>

#include <string_view>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/gen/time/gen_time.h"
#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/internal/ytcl_debug.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_eval.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

constexpr char NONE[] = "0";  // a field of a message that holds nothing
constexpr char MAX_HANDLE_ARGUMENTS[] = "10";

struct MESSAGE_TYPE {
    const char* name;  // as -type takes it
    const char* posted_as;
    const char* extra_flag;
    const char* counted_as;
};

constexpr MESSAGE_TYPE MESSAGE_TYPES[] = {
    {"Info", "Info", "0", "Info"},
    {"Warning", "Warning", "0", "Warning"},
    {"Error", "Error", "0", "Error"},
    {"extra_info", "Info", "1", "\"Extra Info\""},
    {"critical_warning", "Warning", "1", "\"Critical Warning\""},
};

// Null, with an explanation as the result, for a name that is none.
const MESSAGE_TYPE* find_type(Tcl_Interp* interp, const char* name) {
    for (const MESSAGE_TYPE& type : MESSAGE_TYPES) {
        if (gen_stricmp(name, type.name) == 0) {
            return &type;
        }
    }
    ytcl_error_msg_impl(
        interp, R"(ERROR: Illegal message type: %s. Specify "info", "warning", "critical_warning", or "error".)", name);
    return nullptr;
}

const char* option_or(const YTCL_CALL& call, YTCL_AUTO_ARGUMENT_ENUM name, const char* fallback) {
    const char* value = call.option(name);
    return *value != '\0' ? value : fallback;
}

// A list of one location in a text file.
std::string locations(const YTCL_CALL& call) {
    const char* file = call.option(YTCL_ARG_FILE);
    if (*file == '\0') {
        return NONE;
    }
    const std::string place = ytcl_make_list({"Text", file, option_or(call, YTCL_ARG_LINE, "0"), "0", "0", "0"});
    return ytcl_make_list({ytcl_make_list({"0", file, "0", place})});
}

// Writes a message and its sub-messages, which share all but their texts, in the message library's list form.
class MESSAGE_WRITER {
public:
    MESSAGE_WRITER(const YTCL_CALL& call, const MESSAGE_TYPE& type) : m_call(call), m_type(type) {}

    std::string message() const {
        static const bool indicate = cfg_is_on("ytcl_indicate_tcl_messages");
        const std::string text = std::string(indicate ? "[TCL MESSAGE] " : "") + m_call.positional(YTCL_ARG_STRING);
        return fields(text, option_or(m_call, YTCL_ARG_RAW_TEXT, text.c_str()), sub_messages());
    }

private:
    std::string fields(const std::string& text, const std::string& raw_text, const std::string& sub_messages) const {
        return ytcl_make_list({m_type.posted_as, option_or(m_call, YTCL_ARG_HELP_ID, NONE),
                               m_call.option(YTCL_ARG_RAW_ARGS), text, sub_messages, locations(m_call),
                               m_type.extra_flag, NONE, raw_text, NONE, NONE, NONE, NONE, NONE, m_time, ""});
    }

    std::string sub_messages() const {
        const YTCL_VALUE_REF texts(Tcl_NewStringObj(m_call.option(YTCL_ARG_SUBMSGS), -1));
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (Tcl_ListObjGetElements(nullptr, texts.get(), &count, &elements) != TCL_OK || count == 0) {
            return NONE;
        }
        std::vector<std::string> messages;
        for (Tcl_Obj* text : std::span(elements, static_cast<size_t>(count))) {
            messages.push_back(fields(Tcl_GetString(text), Tcl_GetString(text), NONE));
        }
        return ytcl_make_list(messages);
    }

    const YTCL_CALL& m_call;
    const MESSAGE_TYPE& m_type;
    const std::string m_time = std::to_string(gen_get_current_time_milliseconds());
};

// Evaluates the command with the list as its last word.
int post(Tcl_Interp* interp, const std::vector<std::string>& first_words, std::string list) {
    static const bool trace = cfg_is_on("ytcl_debug_post_message");
    const std::string command = fmt::format("{} \"{}\"", ytcl_make_list(first_words), ytcl_transform_string(list));
    if (trace) {
        ytcl_debug("%s", command.c_str());
    }
    return ytcl_tcl_eval(interp, command, false);
}

void reword_handle_error(Tcl_Interp* interp, const char* handle, size_t argument_count) {
    const std::string_view reason = Tcl_GetStringResult(interp);
    if (reason == "too_many_args") {
        ytcl_error_msg_impl(interp,
                            "ERROR: You specified %s arguments to the -args option. However, you can pass a maximum of "
                            "%s arguments.",
                            std::to_string(argument_count).c_str(), MAX_HANDLE_ARGUMENTS);
    } else if (reason == "illegal_handle") {
        ytcl_error_msg_impl(interp,
                            "ERROR: Error(s) found while processing handle: %s. Make sure you specified a valid "
                            "Brenvox message handle for the -%s option and passed the correct number of arguments to "
                            "the -%s option. Also check that you passed the correct message type to the -%s option.",
                            handle, "handle", "args", "type");
    }
}

int post_by_handle(const YTCL_CALL& call, const MESSAGE_TYPE& type, const char* handle) {
    std::vector<std::string> arguments;
    if (const std::list<const char*>* given = call.args.get_mult_arg_option(YTCL_ARG_ARGS)) {
        arguments.assign(given->begin(), given->end());
    }
    const int code = post(call.interp, {"msg_tcl_post_message_handle", type.posted_as, type.extra_flag, handle},
                          ytcl_make_list(arguments));
    if (code == TCL_ERROR) {
        reword_handle_error(call.interp, handle, arguments.size());
    }
    return code;
}

}  // namespace

int ytcl_run_post_message(const YTCL_CALL& call) {
    const MESSAGE_TYPE* type = find_type(call.interp, option_or(call, YTCL_ARG_TYPE, "Info"));
    if (type == nullptr) {
        return TCL_ERROR;
    }
    if (const char* handle = call.option(YTCL_ARG_HANDLE); *handle != '\0') {
        return post_by_handle(call, *type, handle);
    }
    return post(call.interp, {"msg_tcl_post_message", "0"}, MESSAGE_WRITER(call, *type).message());
}

int ytcl_run_get_message_count(const YTCL_CALL& call) {
    const MESSAGE_TYPE* type = find_type(call.interp, call.option(YTCL_ARG_TYPE));
    if (type == nullptr) {
        return TCL_ERROR;
    }
    return ytcl_tcl_eval(call.interp, std::string("msg_tcl_get_message_count 0 ") + type->counted_as, false);
}

int ytcl_run_msg_vdebug(const YTCL_CALL& call) {
    ytcl_debug("%s", call.positional(YTCL_ARG_STRING));
    return TCL_OK;
}

int ytcl_run_generate_debug_messages(const YTCL_CALL& call) {
    const std::string debug_switch = "debug_msg";
    const bool was_on = cfg_is_on(debug_switch);
    cfg_set_on(debug_switch);
    for (int left = gen_atoi(call.option(YTCL_ARG_COUNT)); left > 0; --left) {
        ytcl_debug("%s", call.positional(YTCL_ARG_DEBUG_TEXT));
    }
    if (!was_on) {
        cfg_set_off(debug_switch);
    }
    return TCL_OK;
}
