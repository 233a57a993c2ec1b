#include "trelk/nuk/ytcl/args/ytcl_args.h"

#include "trelk/nuk/ytcl/args/internal/ytcl_args_impl.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"

namespace {

constexpr const char* YTCL_EMPTY_STRING = "";

template <class VALUE>
std::list<VALUE>* find_values(std::map<int, std::list<VALUE>>& options, int name) {
    const auto entry = options.find(name);
    return entry != options.end() ? &entry->second : nullptr;
}

template <class VALUE>
std::list<VALUE>* find_several_values(std::map<int, std::list<VALUE>>& options, int name) {
    std::list<VALUE>* result = find_values(options, name);
    if (result != nullptr) {
        YTCL_CHECK(!(result->empty()));
    }
    return result;
}

int to_integer(YTCL_ARGS::ARG_TYPE type, const char* text, bool* user_specified) {
    YTCL_CHECK(user_specified != NULL);
    if (const YTCL_COMPLAINT complaint = ytcl_check_integer(type, text, false, YTCL_EMPTY_STRING)) {
        ytcl_error_msg_impl(nullptr, "%s", complaint->c_str());
        YTCL_FAIL(type == YTCL_ARGS::INT_ARG
                      ? "ytcl_convert_to_int(ytcl_get_interpreter(), false, YTCL_EMPTY_STRING, result, &int_value)"
                      : "ytcl_convert_to_uint(ytcl_get_interpreter(), false, YTCL_EMPTY_STRING, result, &uint_value)");
    }
    int value = 0;
    *user_specified = *text != '\0' && Tcl_GetInt(nullptr, text, &value) == TCL_OK;
    return value;
}

}  // namespace

bool YTCL_ARGS_IMPL::option_exists(int name) const {
    return m_cmd != nullptr && m_cmd->m_expected_options.contains(name);
}

template <class VALUE>
VALUE YTCL_ARGS_IMPL::find_positional(const std::list<VALUE>& words, int positional_name, VALUE absent) const {
    if (m_cmd->m_expected_positionals.size() == 1) {
        YTCL_CHECK(ytcl_is_one_arg_type(m_cmd->m_expected_positionals[0].m_type));
        YTCL_CHECK_TEXT(words.size() <= 1, "More then one value for one value positional argument");
        if (words.empty()) {
            YTCL_CHECK(m_cmd->m_expected_positionals[0].m_is_optional);
            return absent;
        }
        return words.front();
    }

    YTCL_CHECK(m_cmd->m_expected_positionals.size() > 1 && positional_name > 0);
    YTCL_CHECK(m_actual_positionals_tcl_objs.size() <= m_cmd->m_expected_positionals.size());
    YTCL_CHECK(m_actual_positionals.size() <= m_cmd->m_expected_positionals.size());
    auto word = words.begin();
    for (const YTCL_EXPECTED_ARGUMENT& expected : m_cmd->m_expected_positionals) {
        if (word == words.end()) {
            return absent;
        }
        if (expected.m_name == positional_name) {
            return *word;
        }
        ++word;
    }
    err_report_internal_error_varg("YTCL", __FILE__, __LINE__,
                                   "Positional argument <%d> does not exist for the current command!", positional_name);
}

void YTCL_ARGS_IMPL::check_single_list_positional() const {
    YTCL_CHECK((m_cmd->m_expected_positional_type == YTCL_ARGS::MULT_ARG ||
                m_cmd->m_expected_positional_type == YTCL_ARGS::STRICT_MULT_ARG) &&
               m_cmd->m_expected_positionals.size() == 1);
}

YTCL_ARGS::YTCL_ARGS() : m_impl(std::make_unique<YTCL_ARGS_IMPL>()) {}

YTCL_ARGS::~YTCL_ARGS() = default;

YTCL_ARGS_IMPL& YTCL_ARGS::impl() const {
    YTCL_CHECK(m_impl != 0);
    return *m_impl;
}

void YTCL_ARGS::disable_enum_checker() {
    impl().m_enum_checker_enabled = false;
}

int YTCL_ARGS::process_tcl_command_arguments(const YTCL_CMD* cmd, bool* help_displayed, int argc,
                                             const char* const argv[]) {
    return impl().parse(cmd, help_displayed, argc - 1, argv, nullptr);
}

int YTCL_ARGS::process_tcl_command_arguments(const YTCL_CMD* cmd, bool* help_displayed, int objc,
                                             Tcl_Obj* const objv[]) {
    return impl().parse(cmd, help_displayed, objc - 1, nullptr, objv);
}

bool YTCL_ARGS::option_exists(int option_name) const {
    return impl().option_exists(option_name);
}

bool YTCL_ARGS::is_option_specified_by_user(int option_name) const {
    YTCL_CHECK(this->option_exists(option_name));
    return impl().m_actual_options.contains(option_name);
}

bool YTCL_ARGS::get_no_arg_option(int option_name) const {
    return is_option_specified_by_user(option_name);
}

const char* YTCL_ARGS::get_one_arg_option(int option_name) const {
    if (!is_option_specified_by_user(option_name)) {
        return YTCL_EMPTY_STRING;
    }
    const std::list<const char*>& list_of_values = impl().m_actual_options.at(option_name);
    YTCL_CHECK(list_of_values.size() <= 1);
    return list_of_values.empty() ? YTCL_EMPTY_STRING : list_of_values.front();
}

int YTCL_ARGS::get_int_arg_option(int option_name, bool* user_specified) const {
    return to_integer(INT_ARG, get_one_arg_option(option_name), user_specified);
}

unsigned int YTCL_ARGS::get_uint_arg_option(int option_name, bool* user_specified) const {
    return static_cast<unsigned int>(to_integer(UINT_ARG, get_one_arg_option(option_name), user_specified));
}

int YTCL_ARGS::get_enum_arg_option(int option_name) const {
    const char* text = get_one_arg_option(option_name);
    return impl().m_definition->get_value_enum(text);
}

std::list<const char*>* YTCL_ARGS::get_mult_arg_option(int option_name) const {
    YTCL_CHECK(this->option_exists(option_name));
    return find_several_values(impl().m_actual_options, option_name);
}

Tcl_Obj* YTCL_ARGS::get_tcl_obj_one_arg_option(int option_name) const {
    YTCL_CHECK(this->option_exists(option_name));
    const std::list<Tcl_Obj*>* values = find_values(impl().m_actual_options_tcl_objs, option_name);
    if (values == nullptr || values->empty()) {
        return nullptr;
    }
    YTCL_CHECK_TEXT(values->size() == 1, "list_of_tcl_objs.size() == 1");
    return values->front();
}

std::list<Tcl_Obj*>* YTCL_ARGS::get_tcl_obj_mult_arg_option(int option_name) const {
    YTCL_CHECK(this->option_exists(option_name));
    return find_several_values(impl().m_actual_options_tcl_objs, option_name);
}

const std::list<int>* YTCL_ARGS::get_alias_enum_mult_arg_option(int option_enum) const {
    YTCL_CHECK(this->option_exists(option_enum));
    return find_several_values(impl().m_actual_aliases, option_enum);
}

int YTCL_ARGS::get_actual_alias_enum_arg_option(int option_enum) const {
    const std::list<int>* aliases = get_alias_enum_mult_arg_option(option_enum);
    return aliases != nullptr ? aliases->front() : 0;
}

const char* YTCL_ARGS::get_one_arg_pos_option(int positional_name) const {
    return impl().find_positional(impl().m_actual_positionals, positional_name, YTCL_EMPTY_STRING);
}

Tcl_Obj* YTCL_ARGS::get_tcl_obj_one_arg_pos_option(int positional_name) const {
    return impl().find_positional<Tcl_Obj*>(impl().m_actual_positionals_tcl_objs, positional_name, nullptr);
}

int YTCL_ARGS::get_int_arg_pos_option(bool* user_specified, int positional_name) const {
    return to_integer(INT_ARG, get_one_arg_pos_option(positional_name), user_specified);
}

unsigned int YTCL_ARGS::get_uint_arg_pos_option(bool* user_specified, int positional_name) const {
    return static_cast<unsigned int>(to_integer(UINT_ARG, get_one_arg_pos_option(positional_name), user_specified));
}

int YTCL_ARGS::get_enum_arg_pos_option(int positional_name) const {
    const char* text = get_one_arg_pos_option(positional_name);
    return impl().m_definition->get_value_enum(text);
}

std::list<const char*>* YTCL_ARGS::get_mult_arg_pos_option() const {
    impl().check_single_list_positional();
    return &impl().m_actual_positionals;
}

std::list<Tcl_Obj*>* YTCL_ARGS::get_tcl_obj_mult_arg_pos_option() const {
    impl().check_single_list_positional();
    return &impl().m_actual_positionals_tcl_objs;
}
