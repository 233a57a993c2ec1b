#pragma once

#include <cstddef>
#include <string>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"
#include "trelk/nuk/msg/location/msg_location_schema.h"

class MSG_POST;

// The location that has no fixed shape: it owns a list of objects of any kind, and a copy owns clones of them.
class MSG_EXPORT MSG_GEN_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
public:
    MSG_GEN_LOCATION_SCHEMA() = default;
    explicit MSG_GEN_LOCATION_SCHEMA(const std::string& source) : MSG_LOCATION_SCHEMA(source) {}

    PDB_VIRTUAL_CLASS(MSG_GEN_LOCATION_SCHEMA, PDB_ODB_SEG_BASE);

    // Objects and annotations take no part, so a message holds at most one generic schema of a name and a source.
    bool operator==(const MSG_GEN_LOCATION_SCHEMA& /*other*/) const { return true; }

    MSG_LOCATION_SCHEMA* clone_location_schema() const override { return new MSG_GEN_LOCATION_SCHEMA(*this); }
    std::string get_source_position() const override { return "Generic"; }
    MSG_LOCATION_TYPE get_location_type() const override { return MSG_LOCATION_GEN; }
    MSG_GEN_LOCATION_SCHEMA* cast_to_gen() override { return this; }
    const MSG_GEN_LOCATION_SCHEMA* cast_to_gen() const override { return this; }

    // { Generic "source" { objects } "annotation" }. The reader fails when any of the objects is unreadable.
    void to_tcl_string(std::string& out) const override;
    static int from_tcl_string(void* client_data, Tcl_Interp* interp, int argc, const char* argv[]);

    // Lists the source and the objects as debug messages of the module "MSG".
    void dump() const;

    // Takes the object over. Ignores null.
    void add_object(MSG_GEN_LOC_OBJ* object) { m_objects.add(object); }
    size_t get_objects_size() const { return m_objects.get().size(); }
    MSG_GEN_LOC_OBJ::const_iterator get_objects_begin() const { return m_objects.get().begin(); }
    MSG_GEN_LOC_OBJ::const_iterator get_objects_end() const { return m_objects.get().end(); }

    // The base types of all objects together.
    unsigned int get_object_types() const;

    std::string get_annotation() const { return m_annotation; }
    void set_annotation(const std::string& annotation) { m_annotation = annotation; }

private:
    MSG_GEN_LOC_PARTS<MSG_GEN_LOC_OBJ> m_objects;
    std::string m_annotation;
};

// Adds the object to the message's last generic location, or to a new one named "loc". The caller gives the object up
// and must not use it again.
MSG_EXPORT void msg_add_gen_loc_obj_to_msg(MSG_POST* msg, MSG_GEN_LOC_OBJ* obj);

// The object types of all generic locations of the message together; 0 for null.
MSG_EXPORT unsigned int msg_get_gen_location_types(MSG_POST* msg);

// A new schema, which the caller owns, with the same range of the resolved source as its one object. Null gives null.
[[nodiscard]] MSG_EXPORT MSG_GEN_LOCATION_SCHEMA* msg_convert_text_loc_schema_to_gen_loc_schema(
    const MSG_TEXT_LOCATION_SCHEMA* text);
