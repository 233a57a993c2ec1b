#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>

#include "trelk/nuk/fio/fio_file_ext_type_info.h"
#include "trelk/nuk/fio/fio_path.h"
#include "trelk/nuk/gen/paths/gen_window_files.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_localization.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/msg/location/internal/msg_schema_helpers.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"

namespace {

using REPORT_TYPE = MSG_RPW_LOCATION_SCHEMA::REPORT_TYPE;

struct REPORT_TEXTS {
    const char* name;
    const char* title;
};

// Indexed by REPORT_TYPE.
constexpr REPORT_TEXTS REPORTS[] = {
    {"None", "Report"},
    {"Compiler", "Compilation Report"},
    {"Simulator", "Simulation Report"},
    {"Kessel", "Timing Analysis Report"},
};
constexpr REPORT_TEXTS UNKNOWN_REPORT = {nullptr, "Report"};

const REPORT_TEXTS& texts_of(REPORT_TYPE type) {
    return type >= 0 && type < std::ssize(REPORTS) ? REPORTS[type] : UNKNOWN_REPORT;
}

std::optional<REPORT_TYPE> read_report_type(const char* name) {
    for (int type = MSG_RPW_LOCATION_SCHEMA::REPORT_COMPILER; type < std::ssize(REPORTS); ++type) {
        if (gen_stricmp(name, REPORTS[type].name) == 0) {
            return static_cast<REPORT_TYPE>(type);
        }
    }
    return std::nullopt;
}

const char* view_title(MSG_LOCATION_TYPE nested_type) {
    switch (nested_type) {
        case MSG_LOCATION_WED:
            return " - Simulation Waveforms";
        case MSG_LOCATION_TUI:
            return " - Netlist View";
        default:
            return "";
    }
}

void check_project_db_path(const std::string& path) {
    if (path.empty() || (FIO_PATH::is_path_length_within_operating_system_limits(path) &&
                         FIO_FILE_TYPE_INFO::get_file_type(path) == FIO_FILE_DATABASE)) {
        return;
    }
    msg_debug(
        "ERROR!!: '%s' passed to MSG_RPW_LOCATION_SCHEMA constructor as proj_db_path.  "
        "This needs to include the FILENAME of the database.",
        path.c_str());
}

// Every level copies the rest of the text, so braces that nest too deep are refused before any of it is split.
// The count of levels, which each schema's reader raises, catches forms that nest in quotes instead.
std::unique_ptr<MSG_LOCATION_SCHEMA> read_nested_schema(Tcl_Interp* interp, const char* form) {
    if (msg_brace_depth(form).value_or(0) > MSG_MAX_FORM_NESTING) {
        return nullptr;
    }
    return msg_read_form<MSG_LOCATION_SCHEMA>(interp, form);
}

}  // namespace

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA() : MSG_RPW_LOCATION_SCHEMA(gen_get_rpw_filename(1).fullpath()) {}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {
    set_report_type_from_source();
}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const std::string& source, const std::string& section_name)
    : MSG_RPW_LOCATION_SCHEMA(source) {
    m_section_name = section_name;
}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested)
    : MSG_RPW_LOCATION_SCHEMA(source) {
    set_nested_location_schema(nested);
}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested,
                                                 REPORT_TYPE type)
    : MSG_RPW_LOCATION_SCHEMA(source, nested, type, {}, {}, {}, {}) {}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const std::string& source, const MSG_LOCATION_SCHEMA* nested,
                                                 REPORT_TYPE type, const std::string& action_point,
                                                 const std::string& user_name, const std::string& variation,
                                                 const std::string& project_db_path)
    : MSG_LOCATION_SCHEMA(source),
      m_report_type(type),
      m_action_point(action_point),
      m_user_name(user_name),
      m_variation(variation),
      m_project_db_path(project_db_path) {
    check_project_db_path(project_db_path);
    set_nested_location_schema(nested);
}

MSG_RPW_LOCATION_SCHEMA::MSG_RPW_LOCATION_SCHEMA(const MSG_RPW_LOCATION_SCHEMA& other) : MSG_LOCATION_SCHEMA(other) {
    copy_own_fields(other);
}

MSG_RPW_LOCATION_SCHEMA& MSG_RPW_LOCATION_SCHEMA::operator=(const MSG_RPW_LOCATION_SCHEMA& other) {
    if (this != &other) {
        MSG_LOCATION_SCHEMA::operator=(other);
        copy_own_fields(other);
    }
    return *this;
}

MSG_RPW_LOCATION_SCHEMA::~MSG_RPW_LOCATION_SCHEMA() {
    delete m_nested_location_schema;
}

void MSG_RPW_LOCATION_SCHEMA::copy_own_fields(const MSG_RPW_LOCATION_SCHEMA& other) {
    m_report_type = other.m_report_type;
    m_action_point = other.m_action_point;
    m_user_name = other.m_user_name;
    m_variation = other.m_variation;
    m_project_db_path = other.m_project_db_path;
    m_section_name = other.m_section_name;
    // Last, because the other schema may be the nested one that this destroys.
    msg_replace_by_clone(m_nested_location_schema, other.m_nested_location_schema);
}

bool MSG_RPW_LOCATION_SCHEMA::operator==(const MSG_RPW_LOCATION_SCHEMA& other) const {
    return m_report_type == other.m_report_type && m_action_point == other.m_action_point &&
           m_variation == other.m_variation && m_project_db_path == other.m_project_db_path &&
           m_section_name == other.m_section_name &&
           msg_compare_optional_schemas(m_nested_location_schema, other.m_nested_location_schema,
                                        &MSG_LOCATION_SCHEMA::operator==);
}

MSG_LOCATION_SCHEMA* MSG_RPW_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_RPW_LOCATION_SCHEMA(*this);
}

std::string MSG_RPW_LOCATION_SCHEMA::get_source_position() const {
    const std::string title = texts_of(m_report_type).title;
    if (m_nested_location_schema != nullptr) {
        return title + view_title(m_nested_location_schema->get_location_type());
    }
    return m_section_name.empty() ? title : title + " - " + m_section_name;
}

const char* MSG_RPW_LOCATION_SCHEMA::get_report_type_string() const {
    return texts_of(m_report_type).name;
}

void MSG_RPW_LOCATION_SCHEMA::set_nested_location_schema(const MSG_LOCATION_SCHEMA* schema) {
    if (schema != nullptr) {
        msg_replace_by_clone(m_nested_location_schema, schema);
    }
}

void MSG_RPW_LOCATION_SCHEMA::set_report_type_from_source() {
    constexpr size_t NUMBER_LENGTH = 2;
    const FIO_PATH path(get_unmodified_source().c_str());
    const std::string base = path.is_legal_length() ? path.base() : std::string();
    const char* number = base.size() > NUMBER_LENGTH ? &base[base.size() - NUMBER_LENGTH] : "";
    const bool is_numbered = *number >= '0' && *number <= '9';
    m_report_type = is_numbered ? static_cast<REPORT_TYPE>(gen_local_atoi(number)) : REPORT_COMPILER;
}

void MSG_RPW_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    const char* type_name = get_report_type_string();
    out = msg_schema_form(
        *this, fmt::format("{} {} {} {} {} {} {}", msg_quoted_word(type_name != nullptr ? type_name : "(null)"),
                           msg_quoted_word(m_action_point), msg_quoted_word(m_user_name), msg_quoted_word(m_variation),
                           msg_transformed_word(m_project_db_path), msg_optional_schema_form(m_nested_location_schema),
                           msg_quoted_word(m_section_name)));
}

int MSG_RPW_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { SOURCE = 2, TYPE, ACTION_POINT, USER_NAME, VARIATION, DATABASE, NESTED, SECTION, WORD_COUNT };
    const MSG_FORM_LEVEL level;
    Tcl_ResetResult(interp);
    if (level.too_deep()) {
        Tcl_AppendResult(interp, "Location schemas are nested too deeply", nullptr);
        return TCL_ERROR;
    }
    if (argc != WORD_COUNT && argc != WORD_COUNT - 1) {
        return msg_fail_word_count(interp, "MSG_RPW_LOCATION_SCHEMA");
    }
    const std::optional<REPORT_TYPE> type = read_report_type(argv[TYPE]);
    if (!type) {
        Tcl_AppendResult(interp, "bad report type ", argv[TYPE], nullptr);
        return TCL_ERROR;
    }
    auto schema = std::make_unique<MSG_RPW_LOCATION_SCHEMA>(argv[SOURCE], nullptr, *type, argv[ACTION_POINT],
                                                            argv[USER_NAME], argv[VARIATION], argv[DATABASE]);
    schema->m_nested_location_schema = read_nested_schema(interp, argv[NESTED]).release();
    if (argc == WORD_COUNT) {
        schema->set_section_name(argv[SECTION]);
    }
    return msg_return_object(interp, std::move(schema));
}
