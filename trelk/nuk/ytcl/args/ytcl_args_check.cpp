// Compares the scanned words of a call with what the command expects.

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <vector>

#include "trelk/nuk/ytcl/args/internal/ytcl_args_impl.h"
#include "trelk/nuk/ytcl/internal/ytcl_check.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

constexpr int ANY_VALUE = -1;

// The elements before the terminating 0 or null; none for a null array.
template <class ELEMENT>
std::span<const ELEMENT> elements_of(const ELEMENT* array) {
    size_t count = 0;
    while (array != nullptr && array[count] != ELEMENT{}) {
        ++count;
    }
    return {array, count};
}

const char* plural(size_t count) {
    return count == 1 ? "" : "s";
}

bool is_empty(const char* word) {
    return *word == '\0';
}

std::string listed(const std::vector<std::string>& items) {
    return fmt::format("{}", fmt::join(items, ", "));
}

YTCL_COMPLAINT complain_about(const char* heading, const std::vector<std::string>& items) {
    if (items.empty()) {
        return {};
    }
    return heading + listed(items);
}

}  // namespace

YTCL_COMPLAINT ytcl_check_integer(YTCL_ARGS::ARG_TYPE type, const char* text, bool is_positional, const char* name) {
    const bool is_signed = type == YTCL_ARGS::INT_ARG;
    if ((!is_signed && type != YTCL_ARGS::UINT_ARG) || is_empty(text)) {
        return {};
    }
    if (int value = 0; Tcl_GetInt(ytcl_get_interpreter(), text, &value) == TCL_OK && (is_signed || value >= 0)) {
        return {};
    }
    const char* range = is_signed ? "an integer ranging from -999999999 to 999999999"
                                  : "a non-negative integer ranging from 0 to 999999999";
    if (is_positional) {
        return fmt::format("Illegal value: {}. Specify {} for the positional argument <{}>.", text, range, name);
    }
    return fmt::format("Illegal value: {}. Specify {} for the option -{}.", text, range, name);
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check() const {
    static constexpr YTCL_COMPLAINT (YTCL_ARGS_IMPL::*CHECKS[])() const = {
        &YTCL_ARGS_IMPL::check_required_options,    &YTCL_ARGS_IMPL::check_option_values,
        &YTCL_ARGS_IMPL::check_integer_options,     &YTCL_ARGS_IMPL::check_surplus_positionals,
        &YTCL_ARGS_IMPL::check_missing_positionals, &YTCL_ARGS_IMPL::check_integer_positionals,
        &YTCL_ARGS_IMPL::check_exclusive_groups,    &YTCL_ARGS_IMPL::check_required_groups,
        &YTCL_ARGS_IMPL::check_allowed_values,
    };
    for (const auto step : CHECKS) {
        if (YTCL_COMPLAINT complaint = (this->*step)()) {
            return complaint;
        }
    }
    return {};
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_required_options() const {
    std::vector<std::string> missing;
    for (const auto& [name, option] : m_cmd->m_expected_options) {
        if (!option.m_is_optional && !m_actual_options.contains(name)) {
            missing.push_back(option_text(name));
        }
    }
    return complain_about("Following required options are missing: ", missing);
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_option_values() const {
    std::vector<std::string> lacking;
    for (const auto& [name, values] : m_actual_options) {
        const YTCL_ARGS::ARG_TYPE type = expected_option(name).m_type;
        bool lacks_value = false;
        if (ytcl_is_one_arg_type(type)) {
            YTCL_CHECK_TEXT(values.size() <= 1, "(*actual_i).second.size() <= 1");
            lacks_value = values.empty() && type != YTCL_ARGS::OPTIONAL_ONE_ARG;
        } else if (type != YTCL_ARGS::NO_ARG) {
            lacks_value = values.empty() || std::ranges::any_of(values, is_empty);
        }
        if (lacks_value) {
            lacking.push_back(option_text(name));
        }
    }
    return complain_about("Following options are missing required arguments: ", lacking);
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_integer_options() const {
    for (const auto& [name, values] : m_actual_options) {
        if (values.size() != 1) {
            continue;
        }
        if (auto complaint = ytcl_check_integer(expected_option(name).m_type, values.front(), false,
                                                m_definition->get_argument_name(name))) {
            return complaint;
        }
    }
    return {};
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_surplus_positionals() const {
    const size_t expected = m_cmd->m_expected_positionals.size();
    const bool is_limited = expected > 1 || ytcl_is_one_arg_type(m_cmd->m_expected_positional_type);
    if (!is_limited || m_actual_positionals.size() <= expected) {
        return {};
    }
    std::vector<std::string> words;
    std::vector<std::string> dash_words;
    for (const char* word : m_actual_positionals) {
        words.push_back(fmt::format("\"{}\"", word));
        if (*word == '-') {
            dash_words.push_back(words.back());
        }
    }
    const std::string guess = dash_words.empty() ? "" : fmt::format("Unknown option: {}, or\n", listed(dash_words));
    return fmt::format("{}More than {} positional argument{} specified: {}", guess, expected, plural(expected),
                       listed(words));
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_missing_positionals() const {
    const auto& expected = m_cmd->m_expected_positionals;
    std::vector<std::string> missing;
    for (size_t i = m_actual_positionals.size(); i < expected.size(); ++i) {
        if (!expected[i].m_is_optional) {
            missing.push_back(positional_text(expected[i].m_name));
        }
    }
    if (missing.empty()) {
        return {};
    }
    return fmt::format("Missing required positional argument{}: {}", plural(expected.size()), listed(missing));
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_integer_positionals() const {
    auto word = m_actual_positionals.begin();
    for (const YTCL_EXPECTED_ARGUMENT& expected : m_cmd->m_expected_positionals) {
        if (word == m_actual_positionals.end()) {
            break;
        }
        if (auto complaint =
                ytcl_check_integer(expected.m_type, *word++, true, m_definition->get_argument_name(expected.m_name))) {
            return complaint;
        }
    }
    return {};
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_exclusive_groups() const {
    for (const int32_t* group : elements_of(m_definition->exclusive_groups)) {
        int first_given = 0;
        for (const int member : elements_of(group)) {
            if (!is_given(member)) {
                continue;
            }
            if (first_given != 0) {
                return describe_conflict(first_given, member);
            }
            first_given = member;
        }
    }
    return {};
}

std::string YTCL_ARGS_IMPL::describe_conflict(int first, int second) const {
    if (is_only_positional(first)) {
        std::swap(first, second);
    }
    if (is_only_positional(second)) {
        return fmt::format("Option {} and positional argument {} are mutually exclusive. Specify only one of the two.",
                           option_text(first), positional_text(second));
    }
    return fmt::format("Options are mutually exclusive: {} and {}. Specify only one of the two options.",
                       option_text(first), option_text(second));
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_required_groups() const {
    for (const int32_t* group : elements_of(m_definition->required_groups)) {
        const std::span<const int32_t> members = elements_of(group);
        if (std::ranges::any_of(members, [this](int member) { return is_given(member); })) {
            continue;
        }
        std::vector<std::string> names;
        bool has_positional = false;
        for (const int member : members) {
            has_positional = has_positional || is_only_positional(member);
            names.push_back(is_only_positional(member) ? positional_text(member) : option_text(member));
        }
        if (has_positional) {
            return fmt::format("At least one of the following positional argument and option{} are required: {}",
                               plural(members.size() - 1), listed(names));
        }
        return "At least one of the following options are required: " + listed(names);
    }
    return {};
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_allowed_values() const {
    if (!m_enum_checker_enabled || m_definition->get_value_enum == nullptr) {
        return {};
    }
    for (const YTCL_ARGUMENT_DEFINITION* entry = m_definition->arguments; entry->argument_enum != 0; ++entry) {
        const char* word = entry->type == YTCL_ARGS::ONE_ARG ? enumerated_word(*entry) : nullptr;
        if (word == nullptr) {
            continue;
        }
        if (YTCL_COMPLAINT complaint = check_allowed_value(*entry, word)) {
            return complaint;
        }
    }
    return {};
}

// The word to hold against an argument's allowed values, or null. A positional has one only when it was given alone.
const char* YTCL_ARGS_IMPL::enumerated_word(const YTCL_ARGUMENT_DEFINITION& entry) const {
    if (entry.is_positional) {
        const bool is_first = m_cmd->m_expected_positionals.front().m_name == entry.argument_enum;
        return is_first && m_actual_positionals.size() == 1 ? m_actual_positionals.front() : nullptr;
    }
    const auto given = m_actual_options.find(entry.argument_enum);
    return given != m_actual_options.end() ? given->second.front() : nullptr;
}

YTCL_COMPLAINT YTCL_ARGS_IMPL::check_allowed_value(const YTCL_ARGUMENT_DEFINITION& entry, const char* value) const {
    const std::span<const int32_t> allowed = elements_of(entry.allowed_values);
    const int value_enum = m_definition->get_value_enum(value);
    if (allowed.empty() || value_enum == ANY_VALUE || std::ranges::find(allowed, value_enum) != allowed.end()) {
        return {};
    }
    std::vector<std::string> names;
    std::ranges::transform(allowed, std::back_inserter(names), m_definition->get_value_name);
    const std::string subject = entry.is_positional
                                    ? "Illegal positional argument"
                                    : fmt::format("Illegal value for {} option", option_text(entry.argument_enum));
    return fmt::format("{}: {}. Specify one of the following value{}: {}", subject, value, plural(allowed.size()),
                       listed(names));
}

const YTCL_EXPECTED_ARGUMENT& YTCL_ARGS_IMPL::expected_option(int name) const {
    const auto expected_i = m_cmd->m_expected_options.find(name);
    const auto expected_e = m_cmd->m_expected_options.end();
    YTCL_CHECK(expected_i != expected_e);
    return expected_i->second;
}

bool YTCL_ARGS_IMPL::is_only_positional(int name) const {
    return m_cmd->m_expected_positionals.size() == 1 && m_cmd->m_expected_positionals.front().m_name == name;
}

bool YTCL_ARGS_IMPL::is_given(int name) const {
    return m_actual_options.contains(name) || (is_only_positional(name) && !m_actual_positionals.empty());
}

std::string YTCL_ARGS_IMPL::option_text(int name) const {
    return fmt::format("-{}", m_definition->get_argument_name(name));
}

std::string YTCL_ARGS_IMPL::positional_text(int name) const {
    return fmt::format("<{}>", m_definition->get_argument_name(name));
}
