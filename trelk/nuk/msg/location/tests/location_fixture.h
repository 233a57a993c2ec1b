#pragma once

#include <tcl.h>

#include <memory>
#include <string>
#include <vector>

#include "trelk/nuk/msg/location/msg_ase_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ged_loc_schema.h"
#include "trelk/nuk/msg/location/msg_location.h"
#include "trelk/nuk/msg/location/msg_oaw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_ppl_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/msg/location/msg_rui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_text_loc_schema.h"
#include "trelk/nuk/msg/location/msg_tui_loc_schema.h"
#include "trelk/nuk/msg/location/msg_wed_loc_schema.h"

using SCHEMA_POINTER = std::unique_ptr<MSG_LOCATION_SCHEMA>;

// One schema of every kind but the generic one, in the order of MSG_LOCATION_TYPE, with the text in each text field.
std::vector<SCHEMA_POINTER> one_of_each_kind(const std::string& source, const std::string& text);

template <class OBJECT>
std::string form_of(const OBJECT& object) {
    std::string form = "stale";
    object.to_tcl_string(form);
    return form;
}

// Reads forms with an interpreter of its own.
class FORM_READER {
public:
    FORM_READER();

    // Takes a whole form, braces included. Null when it is refused.
    SCHEMA_POINTER read(const std::string& form);

    Tcl_Interp* interp() const { return m_interp.get(); }
    std::string result() const { return Tcl_GetStringResult(interp()); }

    // The object whose address is the result.
    void* result_address() const;

private:
    std::unique_ptr<Tcl_Interp, void (*)(Tcl_Interp*)> m_interp;
};
