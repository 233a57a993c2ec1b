#include "trelk/nuk/ytcl/args/ytcl_cmd.h"

#include <string_view>

#include "trelk/nuk/ytcl/internal/ytcl_check.h"

namespace {

constexpr int HELP_OPTIONS[] = {YTCL_H_OPTION, YTCL_HELP_OPTION, YTCL_LONG_HELP_OPTION};

}  // namespace

bool ytcl_is_one_arg_type(YTCL_ARGS::ARG_TYPE type) {
    return type >= YTCL_ARGS::ONE_ARG && type <= YTCL_ARGS::UINT_ARG;
}

YTCL_CMD::YTCL_CMD(const YTCL_CMD_DEFINITION* definition) : m_definition(definition) {
    for (const YTCL_ARGUMENT_DEFINITION* entry = definition->arguments; entry->argument_enum != 0; ++entry) {
        if (entry->is_positional) {
            add_positional(entry->argument_enum, entry->type, entry->is_optional);
        } else {
            add_option(entry->argument_enum, entry->type, entry->merge_with, entry->is_optional);
        }
    }
    for (const int option : HELP_OPTIONS) {
        add_option(option, YTCL_ARGS::NO_ARG, 0, true);
    }
}

void YTCL_CMD::add_option(int name, YTCL_ARGS::ARG_TYPE type, int merge_with, bool is_optional) {
    YTCL_CHECK(name > 0);
    const auto insert_status = m_expected_options.insert({name, {name, type, merge_with, is_optional}});
    YTCL_CHECK(insert_status.second);
}

void YTCL_CMD::add_positional(int name, YTCL_ARGS::ARG_TYPE type, bool is_optional) {
    YTCL_CHECK(type != YTCL_ARGS::NO_ARG);
    YTCL_CHECK(name != 0);
    if (m_expected_positionals.empty()) {
        m_expected_positional_type = type;
    } else {
        YTCL_CHECK(::ytcl_is_one_arg_type(type));
        m_expected_positional_type = YTCL_ARGS::MULT_ARG;
    }
    m_expected_positionals.push_back({name, type, 0, is_optional});
}

int ytcl_find_option(const YTCL_CMD_DEFINITION& definition, const char* name) {
    int spelt_out = 0;
    int abbreviated = 0;
    int abbreviated_count = 0;
    const auto compare = [&](int option) {
        const std::string_view full_name = definition.get_argument_name(option);
        if (full_name == name) {
            spelt_out = option;
        } else if (full_name.starts_with(name)) {
            abbreviated = option;
            ++abbreviated_count;
        }
    };
    for (const int option : HELP_OPTIONS) {
        compare(option);
    }
    for (const YTCL_ARGUMENT_DEFINITION* entry = definition.arguments; entry->argument_enum != 0; ++entry) {
        if (!entry->is_positional) {
            compare(entry->argument_enum);
        }
    }
    if (spelt_out != 0) {
        return spelt_out;
    }
    return abbreviated_count == 1 ? abbreviated : 0;
}
