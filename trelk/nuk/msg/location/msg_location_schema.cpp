#include "trelk/nuk/msg/location/msg_location_schema.h"

#include <fmt/format.h>

#include <utility>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/internal/msg_identifier_mgr.h"

MSG_LOCATION_SCHEMA::MSG_LOCATION_SCHEMA() : MSG_LOCATION_SCHEMA(std::string()) {}

MSG_LOCATION_SCHEMA::MSG_LOCATION_SCHEMA(const std::string& source)
    : m_source(MSG_IDENTIFIER_MGR::instance().acquire_source(source.c_str())) {}

MSG_LOCATION_SCHEMA::MSG_LOCATION_SCHEMA(const MSG_LOCATION_SCHEMA& other)
    : PDB_VIRTUAL_OBJECT(other),
      m_source(MSG_IDENTIFIER_MGR::instance().acquire_source(other.get_unmodified_source().c_str())) {}

MSG_LOCATION_SCHEMA::~MSG_LOCATION_SCHEMA() {
    MSG_IDENTIFIER_MGR::instance().release_source(m_source);
}

void MSG_LOCATION_SCHEMA::get_location_text(std::string* out) const {
    *out = get_source().c_str();
}

MSG_LOCATION_SCHEMA* MSG_LOCATION_SCHEMA::clone_location_schema() const {
    return new MSG_LOCATION_SCHEMA(*this);
}

void MSG_LOCATION_SCHEMA::to_tcl_string(std::string& /*out*/) const {
    MSG_FAIL("should not call MSG_LOCATION_SCHEMA::to_tcl_string()");
}

bool MSG_LOCATION_SCHEMA::operator==(const MSG_LOCATION_SCHEMA& other) const {
    return match_loc(other) && (m_source == other.m_source || get_source() == other.get_source());
}

const MSG_IDENTIFIER& MSG_LOCATION_SCHEMA::get_source() const {
    return *MSG_IDENTIFIER_MGR::instance().get_resolved_identifier(m_source);
}

const MSG_IDENTIFIER& MSG_LOCATION_SCHEMA::get_unmodified_source() const {
    return m_source != nullptr ? *m_source : *MSG_IDENTIFIER_MGR::instance().get_identifier("");
}

void MSG_LOCATION_SCHEMA::set_source(const char* source) {
    m_source = MSG_IDENTIFIER_MGR::instance().get_identifier(source);
}

MSG_IDENTIFIER* MSG_LOCATION_SCHEMA::reset_source() {
    if (m_source == nullptr) {
        return nullptr;
    }
    MSG_IDENTIFIER_MGR& manager = MSG_IDENTIFIER_MGR::instance();
    MSG_IDENTIFIER* previous = std::exchange(m_source, manager.get_identifier(m_source->c_str()));
    if (previous == m_source) {
        return nullptr;
    }
    manager.disown(previous);
    return previous;
}

void MSG_LOCATION_SCHEMA::report_bad_cast(const char* cast_name) const {
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    const std::string text = fmt::format(
        "An attempt was made to cast this object: 0x{:x} to an incompatible type: {}()", address, cast_name);
    MSG_FAIL(text.c_str());
}

void MSG_LOCATION_SCHEMA::garbage_collect_all_pdb_memory() {
    MSG_IDENTIFIER_MGR::instance().collect_garbage();
}
