#include "tov/dcl/identifier/dcl_hier_object_string_rep.h"

#include <boost/algorithm/string/join.hpp>
#include <iterator>
#include <tuple>

#include "tov/dcl/dcl_check.h"
#include "tov/dcl/identifier/internal/dcl_name_hash.h"
#include "tov/dcl/identifier/internal/dcl_object_type_names.h"
#include "tov/dcl/internal/dcl_order.h"

const char* const DCL_HIER_OBJECT_STRING_REP::default_hier_separator = "|";

// The hash is not taken over: the original may be of a derived class, which computes another.
DCL_HIER_OBJECT_STRING_REP::DCL_HIER_OBJECT_STRING_REP(const DCL_HIER_OBJECT_STRING_REP& other)
    : DCL_HIER_OBJECT_STRING_REP(other.m_object_type, other.m_base_object, other.m_path, other.m_hier_separator) {}

DCL_HIER_OBJECT_STRING_REP::DCL_HIER_OBJECT_STRING_REP(const std::string& id_text, const char* sep)
    : DCL_HIER_OBJECT_STRING_REP(DCL_STRING_ID(id_text), sep) {}

DCL_HIER_OBJECT_STRING_REP::DCL_HIER_OBJECT_STRING_REP(const DCL_STRING_ID& id, const char* sep) {
    set_hier_separator(sep);
    initialize_from_id(id);
}

DCL_HIER_OBJECT_STRING_REP::DCL_HIER_OBJECT_STRING_REP(DCL_OBJECT_TYPE type, const std::string& base_object,
                                                       const std::string& path_text, const char* sep)
    : m_object_type(type), m_base_object(base_object) {
    set_hier_separator(sep);
    set_path(path_text.c_str());
}

DCL_HIER_OBJECT_STRING_REP::DCL_HIER_OBJECT_STRING_REP(DCL_OBJECT_TYPE type, const std::string& base_object,
                                                       const std::vector<std::string>& path, const char* sep)
    : m_object_type(type), m_base_object(base_object), m_path(path) {
    set_hier_separator(sep);
}

bool DCL_HIER_OBJECT_STRING_REP::operator==(const DCL_HIER_OBJECT_STRING_REP& other) const {
    return m_object_type == other.m_object_type && m_hier_separator == other.m_hier_separator &&
           m_base_object == other.m_base_object && m_path == other.m_path;
}

DCL_STRING_ID DCL_HIER_OBJECT_STRING_REP::get_string_id() const {
    if (*this == DCL_HIER_OBJECT_STRING_REP()) {
        return {};
    }
    const std::string path_name = get_path_name();
    return path_name.empty() ? DCL_STRING_ID(m_object_type, m_base_object)
                             : DCL_STRING_ID(m_object_type, m_base_object, path_name);
}

int DCL_HIER_OBJECT_STRING_REP::compare(const DCL_STRING_REP_INTERFACE* other) const {
    DCL_CHECK(other);
    if (const auto order = get_object_type() <=> other->get_object_type(); order != 0) {
        return dcl_sign_of(order);
    }
    const auto* b = dynamic_cast<const DCL_HIER_OBJECT_STRING_REP*>(other);
    DCL_CHECK(b);
    return dcl_sign_of(std::tie(m_base_object, m_path) <=> std::tie(b->m_base_object, b->m_path));
}

std::string DCL_HIER_OBJECT_STRING_REP::get_path_name(const char* sep) const {
    return dcl_join_escaping_separator_str(m_path, sep ? sep : m_hier_separator);
}

DCL_HIER_OBJECT_STRING_REP DCL_HIER_OBJECT_STRING_REP::get_parent_instance() const {
    if (m_path.size() < 2) {
        return {};
    }
    DCL_HIER_OBJECT_STRING_REP parent(*this);
    parent.to_parent(DCL_OBJECT_TYPE::INSTANCE);
    return parent;
}

DCL_STRING_ID DCL_HIER_OBJECT_STRING_REP::get_parent_instance_string_id() const {
    return get_parent_instance().get_string_id();
}

bool DCL_HIER_OBJECT_STRING_REP::to_parent(DCL_OBJECT_TYPE type) {
    if (m_path.empty()) {
        return false;
    }
    m_path.pop_back();
    finish_step(type);
    return true;
}

bool DCL_HIER_OBJECT_STRING_REP::to_child(DCL_OBJECT_TYPE type, const std::string& name) {
    return !name.empty() && to_descendant(type, {name});
}

bool DCL_HIER_OBJECT_STRING_REP::to_descendant(DCL_OBJECT_TYPE type, const std::vector<std::string>& names) {
    const bool has_children = m_object_type == DCL_OBJECT_TYPE::MODULE || m_object_type == DCL_OBJECT_TYPE::INSTANCE;
    if (!has_children || names.empty()) {
        return false;
    }
    std::vector<std::string> path = m_path;  // `names` may be this object's own path
    path.insert(path.end(), names.begin(), names.end());
    m_path = std::move(path);
    finish_step(type);
    return true;
}

bool DCL_HIER_OBJECT_STRING_REP::to_sibling(DCL_OBJECT_TYPE type, const std::string& name) {
    if (m_object_type == DCL_OBJECT_TYPE::MODULE || name.empty()) {
        return false;
    }
    DCL_CHECK(!m_path.empty());
    m_path.back() = name;
    finish_step(type);
    return true;
}

uint64_t DCL_HIER_OBJECT_STRING_REP::compute_hash() const {
    DCL_NAME_HASH hash(m_object_type);
    hash.add(m_base_object);
    for (const std::string& element : m_path) {
        hash.add(element);
    }
    return hash.value();
}

void DCL_HIER_OBJECT_STRING_REP::initialize_base_and_path_from_id(const DCL_STRING_ID& id, uint64_t start_segment_idx) {
    DCL_CHECK(!id.is_empty());
    DCL_STRING_RANGE range = id.get_segments_range();
    DCL_CHECK_TEXT(start_segment_idx < range.size(),
                   "std::distance(range.begin(), range.end()) > (int)start_segment_idx");
    range.advance_begin(static_cast<std::ptrdiff_t>(start_segment_idx));
    m_base_object = range.front();
    reset_hash();
    range.drop_front();
    if (!range.empty()) {
        // A "::" inside the path has cut it into several segments.
        set_path(boost::join(range, DCL_STRING_ID::scope_separator).c_str());
    }
}

void DCL_HIER_OBJECT_STRING_REP::set_hier_separator(const char* sep) {
    DCL_CHECK(sep);
    m_hier_separator = sep;
}

void DCL_HIER_OBJECT_STRING_REP::set_object_type(const char* type_name) {
    const auto type = dcl_object_type_names().value_of(type_name ? type_name : "");
    DCL_CHECK_TEXT(type, "this->is_initialized()");
    m_object_type = *type;
    reset_hash();
}

void DCL_HIER_OBJECT_STRING_REP::set_path(const char* path_text) {
    dcl_split_handling_escaped_separator_str(path_text, m_hier_separator, /*skip_empty=*/true, m_path);
    reset_hash();
}

void DCL_HIER_OBJECT_STRING_REP::initialize_from_id(const DCL_STRING_ID& id) {
    m_object_type = id.get_object_type();
    initialize_base_and_path_from_id(id, 0);
}

void DCL_HIER_OBJECT_STRING_REP::finish_step(DCL_OBJECT_TYPE type) {
    m_object_type = type;
    reset_hash();
}
