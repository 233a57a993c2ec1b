#include "tov/dcl/identifier/dcl_relative_object_string_rep.h"

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/identifier/internal/dcl_name_hash.h"
#include "tov/dcl/identifier/internal/dcl_object_type_names.h"
#include "tov/dcl/internal/dcl_order.h"

DCL_RELATIVE_OBJECT_STRING_REP::DCL_RELATIVE_OBJECT_STRING_REP(const std::string& id_text, const char* sep)
    : DCL_RELATIVE_OBJECT_STRING_REP(DCL_STRING_ID(id_text), sep) {}

DCL_RELATIVE_OBJECT_STRING_REP::DCL_RELATIVE_OBJECT_STRING_REP(const DCL_STRING_ID& id, const char* sep) {
    set_hier_separator(sep);
    initialize_from_id(id);
}

DCL_RELATIVE_OBJECT_STRING_REP::DCL_RELATIVE_OBJECT_STRING_REP(DCL_OBJECT_TYPE relative_type,
                                                               const std::string& base_object,
                                                               const std::string& path_text, const char* sep)
    : DCL_HIER_OBJECT_STRING_REP(relative_type, base_object, path_text, sep) {}

DCL_RELATIVE_OBJECT_STRING_REP::DCL_RELATIVE_OBJECT_STRING_REP(DCL_OBJECT_TYPE relative_type,
                                                               const std::string& base_object,
                                                               const std::vector<std::string>& path, const char* sep)
    : DCL_HIER_OBJECT_STRING_REP(relative_type, base_object, path, sep) {}

DCL_STRING_ID DCL_RELATIVE_OBJECT_STRING_REP::get_string_id() const {
    return {DCL_OBJECT_TYPE::RELATIVE_OBJECT, get_relative_object_type_name(), get_base_object(), get_path_name()};
}

int DCL_RELATIVE_OBJECT_STRING_REP::compare(const DCL_STRING_REP_INTERFACE* other) const {
    DCL_CHECK(other);
    if (get_object_type() == other->get_object_type()) {
        const auto* b = dynamic_cast<const DCL_RELATIVE_OBJECT_STRING_REP*>(other);
        DCL_CHECK(b);
        if (const auto order = get_relative_object_type() <=> b->get_relative_object_type(); order != 0) {
            return dcl_sign_of(order);
        }
    }
    return DCL_HIER_OBJECT_STRING_REP::compare(other);
}

std::string DCL_RELATIVE_OBJECT_STRING_REP::get_relative_object_type_name() const {
    return dcl_object_type_names().name_of(get_relative_object_type());
}

uint64_t DCL_RELATIVE_OBJECT_STRING_REP::compute_hash() const {
    DCL_NAME_HASH hash(DCL_OBJECT_TYPE::RELATIVE_OBJECT);
    hash.add(static_cast<uint32_t>(DCL_HIER_OBJECT_STRING_REP::compute_hash()));
    return hash.value();
}

void DCL_RELATIVE_OBJECT_STRING_REP::initialize_from_id(const DCL_STRING_ID& id) {
    DCL_CHECK(id.get_object_type() == DCL_OBJECT_TYPE::RELATIVE_OBJECT);
    const DCL_STRING_RANGE range = id.get_segments_range();
    DCL_CHECK(range.begin() != range.end());
    set_object_type(range.front().c_str());
    initialize_base_and_path_from_id(id, 1);
}
