#include "trelk/nuk/msg/location/tests/location_fixture.h"

#include <stdexcept>

namespace {

template <class KIND>
KIND& add_new(std::vector<SCHEMA_POINTER>& schemas, auto&&... arguments) {
    return static_cast<KIND&>(*schemas.emplace_back(std::make_unique<KIND>(arguments...)));
}

Tcl_Interp* create_interpreter() {
    Tcl_FindExecutable(nullptr);
    return Tcl_CreateInterp();
}

}  // namespace

std::vector<SCHEMA_POINTER> one_of_each_kind(const std::string& source, const std::string& text) {
    std::vector<SCHEMA_POINTER> schemas;
    add_new<MSG_TEXT_LOCATION_SCHEMA>(schemas, source, 12, 3).set_halt();
    const auto& waveform = add_new<MSG_WED_LOCATION_SCHEMA>(schemas, source, text, 10000, 1234567, text);
    add_new<MSG_RPW_LOCATION_SCHEMA>(schemas, source, &waveform, MSG_RPW_LOCATION_SCHEMA::REPORT_SIMULATOR, text, text,
                                     text, text)
        .set_section_name(text);
    add_new<MSG_GED_LOCATION_SCHEMA>(schemas, source).add({1, 2, 3, -4, text, text});
    add_new<MSG_ASE_LOCATION_SCHEMA>(schemas, source).add_iname(text, 0xFFFFFFFE);

    auto& mapped = add_new<MSG_TUI_LOCATION_SCHEMA>(schemas, source);
    mapped.push_back_node_info({text, text, "", {text, "y"}});
    mapped.set_view_mode(text);
    add_new<MSG_RUI_LOCATION_SCHEMA>(schemas, source).set_view_mode(text);
    add_new<MSG_PPL_LOCATION_SCHEMA>(schemas, source);
    add_new<MSG_OAW_LOCATION_SCHEMA>(schemas, source);

    for (const SCHEMA_POINTER& schema : schemas) {
        schema->set_delay_notation(text);
        schema->push_back_node_name("first");
        schema->push_back_node_name(text);
    }
    return schemas;
}

FORM_READER::FORM_READER() : m_interp(create_interpreter(), Tcl_DeleteInterp) {}

SCHEMA_POINTER FORM_READER::read(const std::string& form) {
    const std::string command = "func " + form.substr(1, form.size() - 2);
    int count = 0;
    const char** words = nullptr;
    if (Tcl_SplitList(interp(), command.c_str(), &count, &words) != TCL_OK) {
        throw std::invalid_argument("not a list: " + form);
    }
    const int code = MSG_LOCATION_SCHEMA::from_tcl_string(nullptr, interp(), count, words);
    Tcl_Free(reinterpret_cast<char*>(words));
    return SCHEMA_POINTER(code == TCL_OK ? static_cast<MSG_LOCATION_SCHEMA*>(result_address()) : nullptr);
}

void* FORM_READER::result_address() const {
    return reinterpret_cast<void*>(std::stoull(result(), nullptr, 16));
}
