// Sorts the words of a call into options and positionals, and answers a mistake or a request for help.

#include <atomic>
#include <utility>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/ytcl/args/internal/ytcl_args_impl.h"
#include "trelk/nuk/ytcl/help/ytcl_help_files.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"

namespace {

constexpr int MAX_ALIAS_STEPS = 100;

// Stands for the value of a repeatable option until that arrives.
constexpr char PLACEHOLDER[] = "";

// In order of precedence.
constexpr std::pair<int, YTCL_DISPLAY_MODE_ENUM> HELP_MODES[] = {
    {YTCL_H_OPTION, YTCL_DISPLAY_QUICK_USAGE},
    {YTCL_HELP_OPTION, YTCL_DISPLAY_HELP},
    {YTCL_LONG_HELP_OPTION, YTCL_DISPLAY_LONG_HELP},
};

// Crash reports read it from any thread.
std::atomic<const char*> g_last_command_name{""};

void append_help(const YTCL_CMD_DEFINITION& definition, YTCL_DISPLAY_MODE_ENUM mode) {
    const char* package = ytcl_get_command_package(definition.command_name);
    ytcl_display_tcl_command_help(*package != '\0' ? package : definition.package_name, definition.command_name,
                                  nullptr, mode, false);
}

int show_help(const YTCL_CMD_DEFINITION& definition, YTCL_DISPLAY_MODE_ENUM mode) {
    ytcl_tcl_output(nullptr, "", false);
    append_help(definition, mode);
    return TCL_OK;
}

}  // namespace

const char* ytcl_get_last_command_name() {
    return g_last_command_name.load(std::memory_order_relaxed);
}

int YTCL_ARGS_IMPL::parse(const YTCL_CMD* cmd, bool* help_displayed, int argc, const char* const argv[],
                          Tcl_Obj* const objv[]) {
    YTCL_CHECK(cmd != 0);
    m_cmd = cmd;
    m_definition = cmd->m_definition;
    g_last_command_name.store(m_definition->command_name, std::memory_order_relaxed);
    YTCL_CHECK(argc >= 0);
    YTCL_CHECK(argv != 0 || objv != 0);

    SCAN scan;
    YTCL_COMPLAINT complaint;
    for (int i = 1; i <= argc && !complaint; ++i) {
        complaint = scan_word(scan, objv != nullptr ? WORD{Tcl_GetString(objv[i]), objv[i]} : WORD{argv[i], nullptr});
    }
    return conclude(complaint ? complaint : check(), help_displayed);
}

int YTCL_ARGS_IMPL::conclude(const YTCL_COMPLAINT& complaint, bool* help_displayed) const {
    for (const auto& [option, mode] : HELP_MODES) {
        if (m_actual_options.contains(option)) {
            *help_displayed = true;
            return show_help(*m_definition, mode);
        }
    }
    if (*help_displayed) {
        return show_help(*m_definition, YTCL_DISPLAY_LONG_HELP);
    }
    if (!complaint) {
        return TCL_OK;
    }
    ytcl_error_msg_impl(nullptr, "%s", complaint->c_str());
    if (ytcl_get_interpreter() != nullptr) {
        append_help(*m_definition, YTCL_DISPLAY_USAGE);
    }
    return TCL_ERROR;
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::scan_word(SCAN& scan, WORD word) {
    if (word.text[0] == '-' && word.text[1] != '\0') {
        const auto option = m_cmd->m_expected_options.find(m_definition->get_argument_enum(word.text + 1));
        if (option != m_cmd->m_expected_options.end()) {
            return scan_option(scan, resolve_aliases(option->second), word);
        }
    }
    return scan_plain_word(scan, word);
}

const YTCL_EXPECTED_ARGUMENT& YTCL_ARGS_IMPL::resolve_aliases(const YTCL_EXPECTED_ARGUMENT& option) {
    if (option.m_merge_with == option.m_name) {
        m_actual_aliases[option.m_name].push_back(option.m_name);
    }
    const auto option_end = m_cmd->m_expected_options.end();
    const YTCL_EXPECTED_ARGUMENT* current = &option;
    for (int steps = 1; current->m_merge_with > 0 && current->m_merge_with != current->m_name; ++steps) {
        m_actual_aliases[current->m_merge_with].push_back(current->m_name);
        const auto iter = m_cmd->m_expected_options.find(current->m_merge_with);
        YTCL_CHECK(iter != option_end);
        YTCL_CHECK_TEXT(steps < MAX_ALIAS_STEPS, "You seem to have a cycle in your TAF MERGE_WITH definitions");
        current = &iter->second;
    }
    return *current;
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::scan_option(SCAN& scan, const YTCL_EXPECTED_ARGUMENT& option, WORD word) {
    const YTCL_ARGS::ARG_TYPE arg_type = option.m_type;
    const bool takes_one = ytcl_is_one_arg_type(arg_type) || arg_type == YTCL_ARGS::STRICT_MULT_ARG;
    if (!takes_one && arg_type != YTCL_ARGS::NO_ARG) {
        YTCL_CHECK(arg_type == YTCL_ARGS::MULT_ARG);
    }

    const auto [entry, is_new] = m_actual_options.try_emplace(option.m_name);
    if (word.obj != nullptr) {
        m_actual_options_tcl_objs.try_emplace(option.m_name);
    }
    if (arg_type == YTCL_ARGS::STRICT_MULT_ARG) {
        entry->second.push_back(PLACEHOLDER);
    }
    if (is_new || arg_type == YTCL_ARGS::MULT_ARG || arg_type == YTCL_ARGS::STRICT_MULT_ARG) {
        scan = {option.m_name, arg_type, takes_one, arg_type == YTCL_ARGS::MULT_ARG};
        return {};
    }

    scan.awaiting_value = false;
    if (place_dash_word(scan, word)) {
        return {};
    }
    return std::string("Option ") + word.text + " already specifed";
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::scan_plain_word(SCAN& scan, WORD word) {
    if (std::exchange(scan.awaiting_value, false)) {
        add_awaited_value(scan, word);
    } else if (word.text[0] == '-') {
        if (!place_dash_word(scan, word)) {
            return std::string("Unknown option: ") + word.text;
        }
    } else if (scan.collecting) {
        add_value(scan.option, word);
    } else if (m_cmd->m_expected_positional_type != YTCL_ARGS::NO_ARG) {
        add_positional(word);
    } else if (word.text[0] != '\0' && !cfg_is_on("tcl_allow_unexpected_positional")) {
        return std::string("Unexpected positional argument: ") + word.text;
    }
    return {};
}

// A word that looks like an option but cannot be one is a value, if anything is there to take it.
bool YTCL_ARGS_IMPL::place_dash_word(const SCAN& scan, WORD word) {
    if (scan.collecting) {
        add_value(scan.option, word);
        return true;
    }
    const YTCL_ARGS::ARG_TYPE type = m_cmd->m_expected_positional_type;
    if (type == YTCL_ARGS::MULT_ARG || (ytcl_is_one_arg_type(type) && m_actual_positionals.empty())) {
        add_positional(word);
        return true;
    }
    return false;
}

void YTCL_ARGS_IMPL::add_awaited_value(const SCAN& scan, WORD word) {
    const YTCL_ARGS::ARG_TYPE arg_type = scan.arg_type;
    const auto iter = m_actual_options.find(scan.option);
    YTCL_CHECK(iter != m_actual_options.end());
    YTCL_CHECK((*iter).second.empty() || arg_type == YTCL_ARGS::STRICT_MULT_ARG);
    if (arg_type == YTCL_ARGS::STRICT_MULT_ARG) {
        YTCL_CHECK(iter->second.back() == PLACEHOLDER);
        iter->second.pop_back();
    }
    add_value(scan.option, word);
}

void YTCL_ARGS_IMPL::add_value(int option, WORD word) {
    m_actual_options.at(option).push_back(word.text);
    if (word.obj != nullptr) {
        const auto iter = m_actual_options_tcl_objs.find(option);
        YTCL_CHECK(iter != m_actual_options_tcl_objs.end());
        iter->second.push_back(word.obj);
    }
}

void YTCL_ARGS_IMPL::add_positional(WORD word) {
    m_actual_positionals.push_back(word.text);
    if (word.obj != nullptr) {
        m_actual_positionals_tcl_objs.push_back(word.obj);
    }
}
