#include "trelk/nuk/msg/forms/msg_tcl_form.h"

#include <fmt/compile.h>

#include <algorithm>
#include <array>

#include "trelk/nuk/gen/text/gen_localization.h"
#include "trelk/nuk/msg/forms/internal/msg_form_rules.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"
#include "trelk/nuk/msg/location/msg_location.h"

namespace {

using FIELDS = std::span<const char* const>;

enum FIELD : size_t {
    TYPE,
    HELP_ID,
    ARGUMENT_TEXT,
    FULL_TEXT,
    SUB_MESSAGES,
    LOCATIONS,
    SEVERITY_LEVEL,
    ID,
    RAW_TEXT,
    SUPPRESS,
    SUPPRESS_TYPE,
    SOURCE,
    FLAG,
    SOURCE_ID,
    TIMESTAMP,
    HIERARCHY_PATH,
};

// Earlier releases wrote shorter forms.
constexpr std::array LAST_FIELDS = {SEVERITY_LEVEL, SUPPRESS_TYPE, FLAG, SOURCE_ID, HIERARCHY_PATH};

enum LOCATION_WORD : size_t { LOCATION_NAME = 1, LOCATION_OBJECT, LOCATION_SCHEMA, LOCATION_WORD_COUNT };

// The forms of the items, each followed by a blank.
std::string list_forms(auto&& items) {
    std::string list;
    std::string form;
    for (const auto* item : items) {
        item->to_tcl_string(form);
        list += form;
        list += ' ';
    }
    return list;
}

// Most lists are empty, and need not be split.
bool is_blank(std::string_view list) {
    return list.find_first_not_of(' ') == std::string_view::npos;
}

int read_int(const char* field) {
    return static_cast<int>(gen_local_atosqword(field));
}

void read_plain_fields(FIELDS fields, MSG_POST& message) {
    message.set_type(msg_stored_type_of(fields[TYPE]).value_or(MSG_TYPE_ERROR));
    message.set_help_id(fields[HELP_ID]);
    message.set_msg_arg_text(fields[ARGUMENT_TEXT]);
    message.set_msg_text(fields[FULL_TEXT]);
    message.set_severity_level(read_int(fields[SEVERITY_LEVEL]));
    if (fields.size() > SUPPRESS_TYPE) {
        message.set_id(static_cast<unsigned int>(read_int(fields[ID])));
        message.set_raw_text(fields[RAW_TEXT]);
        message.set_suppress(read_int(fields[SUPPRESS]) != 0);
        message.set_suppress_type(msg_suppress_type_of(read_int(fields[SUPPRESS_TYPE])));
    }
    if (fields.size() > FLAG) {
        message.set_source(fields[SOURCE]);
        message.set_flag(read_int(fields[FLAG]) != 0);
    }
    if (fields.size() > SOURCE_ID) {
        message.set_source_id(read_int(fields[SOURCE_ID]));
    }
    if (fields.size() > HIERARCHY_PATH) {
        message.set_timestamp(gen_local_atosqword(fields[TIMESTAMP]));
        message.set_hierarchy_path(fields[HIERARCHY_PATH]);
    }
}

class TCL_FORM_READER {
public:
    explicit TCL_FORM_READER(Tcl_Interp* interp) : m_interp(interp) {}

    std::unique_ptr<MSG_POST> read(const char* form, size_t level) {
        const MSG_SPLIT_LIST fields(level == 1 ? m_interp : nullptr, form);
        return fields ? read(fields.elements(), level) : nullptr;
    }

    std::unique_ptr<MSG_POST> read(FIELDS fields, size_t level) {
        if (std::ranges::count(LAST_FIELDS, fields.size() - 1) == 0 || !m_limit.admits(level)) {
            return nullptr;
        }
        auto message = std::make_unique<MSG_POST>();
        read_plain_fields(fields, *message);
        if (!is_blank(fields[SUB_MESSAGES])) {
            read_sub_messages(fields[SUB_MESSAGES], level + 1, *message);
        }
        if (!is_blank(fields[LOCATIONS])) {
            read_locations(fields[LOCATIONS], *message);
        }
        return m_limit.is_exceeded() ? nullptr : std::move(message);
    }

private:
    void read_sub_messages(const char* list, size_t level, MSG_POST& parent) {
        const MSG_SPLIT_LIST forms(nullptr, list);
        for (const char* form : forms.elements()) {
            if (std::unique_ptr<MSG_POST> sub_msg = read(form, level)) {
                parent.add_msg(sub_msg.release());
            }
        }
    }

    void read_locations(const char* list, MSG_POST& message) {
        const MSG_SPLIT_LIST forms(nullptr, list);
        for (const char* form : forms.elements()) {
            if (MSG_LOCATION* location = read_location(form); location != nullptr && !message.add_location(location)) {
                delete location;
            }
        }
        Tcl_ResetResult(m_interp);
    }

    // No blank follows the command word: a form brings its own, and scripts rely on the first word of one that does not
    // being swallowed.
    MSG_LOCATION* read_location(const char* form) {
        const MSG_SPLIT_LIST list(nullptr, (std::string("func") + form).c_str());
        const FIELDS words = list.elements();
        if (words.size() != LOCATION_WORD_COUNT) {
            return nullptr;
        }
        auto schema = msg_read_form<MSG_LOCATION_SCHEMA>(m_interp, words[LOCATION_SCHEMA]);
        return schema ? new MSG_LOCATION(words[LOCATION_NAME], schema.release(), words[LOCATION_OBJECT]) : nullptr;
    }

    Tcl_Interp* m_interp;
    MSG_NESTING_LIMIT m_limit;
};

}  // namespace

void MSG_POST::to_tcl_string(std::string& out) const {
    fmt::memory_buffer form;
    fmt::format_to(fmt::appender(form), FMT_COMPILE(R"({{ "{}" {} {} {} {{ {} }} {{ {} }} )"), get_type_string(),
                   msg_quoted_word(get_help_id()), msg_transformed_word(get_msg_arg_text()),
                   msg_transformed_word(get_msg_text()), list_forms(msg_written_sub_messages(*this)),
                   list_forms(m_loc_list));
    fmt::format_to(fmt::appender(form), FMT_COMPILE("{} {} {} {} {} {} {} {} {} {}}}"), get_severity_level(), get_id(),
                   msg_transformed_word(get_raw_text()), int{m_suppress}, int{m_suppress_type},
                   msg_quoted_word(get_source()), int{m_flag}, m_source_id, m_timestamp,
                   msg_quoted_word(get_hierarchy_path()));
    out.assign(form.data(), form.size());
}

int MSG_POST::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    Tcl_ResetResult(interp);
    if (argc < 1) {
        return TCL_ERROR;
    }
    std::unique_ptr<MSG_POST> message = TCL_FORM_READER(interp).read(FIELDS(argv + 1, argv + argc), 1);
    return message ? msg_return_object(interp, std::move(message)) : TCL_ERROR;
}

std::unique_ptr<MSG_POST> msg_read_tcl_form(Tcl_Interp* interp, const char* fields) {
    return TCL_FORM_READER(interp).read(fields, 1);
}
