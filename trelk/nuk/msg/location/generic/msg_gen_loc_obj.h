// The base of the objects that a generic location points to. trelk/h/msg_gen_location_schema_sys.h brings in every
// kind, the schema and the visitor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_parts.h"
#include "trelk/nuk/msg/msg_export.h"
#include "trelk/nuk/msg/persistence/msg_stored_mark.h"
#include "trelk/nuk/pdb/pdb_object.h"

class MSG_GEN_LOC_FORM;
class MSG_GEN_LOC_OBJ_VISITOR;
struct Tcl_Interp;

// Objects form trees. Whatever is given by pointer to an add or set operation belongs to the receiver from then on: a
// setter deletes what it replaces, an add operation ignores null, and copies are deep. Pointers that getters return
// stay the owner's. Nothing is locked: a tree is used by one thread at a time.
class MSG_EXPORT MSG_GEN_LOC_OBJ : public PDB_VIRTUAL_OBJECT {
public:
    // These numbers open the Tcl forms and must not change.
    enum OBJ_TYPES : int32_t {
        OBJ_NODE,
        OBJ_NODE_LIST,
        OBJ_FANOUT_NET,
        OBJ_CONNECTION,
        OBJ_PATH,
        OBJ_DETAILED_TIMING_PATH,
        OBJ_CRITICAL_CHAIN,
        OBJ_INSTANCE,
        OBJ_PARTITION,
        OBJ_REGION,
        OBJ_TEXT_LOCATION,
        OBJ_DIAGRAM_BLOCK,
        OBJ_DEVICE_LOCATION,
        OBJ_CHIP_AREA,
        OBJ_LIB_LOCATION,
        OBJ_CLOCK,
        OBJ_CLOCK_CONNECTION,
        OBJ_CHECKPOINT,
        OBJ_SWEEP_HINT,
    };

    // One bit for each kind that is located by itself, and none for those that group or connect others.
    enum BASE_OBJ_TYPES_ENUM : uint32_t {
        BASE_NONE = 0,
        BASE_NODE = 0x1,
        BASE_INSTANCE = 0x2,
        BASE_REGION = 0x4,
        BASE_TEXT_LOCATION = 0x8,
        BASE_DIAGRAM_BLOCK = 0x10,
        BASE_DEVICE_LOCATION = 0x20,
        BASE_CHIP_AREA = 0x40,
        BASE_FANOUT_NET = 0x80,
        BASE_LIB_LOCATION = 0x100,
        BASE_CHECKPOINT = 0x200,
        BASE_SWEEP_HINT = 0x400,
    };

    using const_iterator = std::vector<MSG_GEN_LOC_OBJ*>::const_iterator;

    // The customized colour of a node or connection that has none.
    static constexpr uint32_t NO_CUSTOMIZED_COLOR = 0xFFFFFFFF;

    MSG_GEN_LOC_OBJ(const MSG_GEN_LOC_OBJ&) = default;
    MSG_GEN_LOC_OBJ& operator=(const MSG_GEN_LOC_OBJ&) = default;

    PDB_ABSTRACT_CLASS(MSG_GEN_LOC_OBJ, PDB_ODB_SEG_BASE);

    // The caller owns the copy.
    [[nodiscard]] virtual MSG_GEN_LOC_OBJ* clone() const = 0;
    virtual void accept_visitor(MSG_GEN_LOC_OBJ_VISITOR& visitor) = 0;
    virtual OBJ_TYPES get_type() const = 0;
    virtual BASE_OBJ_TYPES_ENUM get_base_type() const = 0;

    // Lists the object and its parts as debug messages of the module "MSG", with two blanks for each level of indent.
    virtual void dump(int indent) const;

    // Replaces `out` by the Tcl list form. Every text reads back unchanged, except that most lose a tab to four blanks.
    virtual void to_tcl_string(std::string& out);

    // Reads a form, with or without its outer braces; nothing in it is evaluated. On TCL_OK the caller owns `*out`,
    // whose address is also the result of `interp` unless that is null. On TCL_ERROR `*out` is null.
    //
    // For the sake of other versions' forms, an unexpected number of elements gives a default object, and a list of
    // parts ends silently before its first unreadable entry.
    static int create_from_tcl_string(Tcl_Interp* interp, const char* text, MSG_GEN_LOC_OBJ** out);

    // "???" for a type without a text.
    static const char* get_debug_string_for_obj_type(OBJ_TYPES type);

    uint32_t get_color_ref() const { return m_color_ref; }
    void set_color_ref(uint32_t color_ref) { m_color_ref = color_ref; }
    std::string get_label() const { return m_label; }
    void set_label(const std::string& label) { m_label = label; }

protected:
    MSG_GEN_LOC_OBJ() = default;

    // Fills the object from a form of its own kind, given without the outer braces. Returns a Tcl result code.
    virtual int init_from_tcl_string(Tcl_Interp* interp, const char* text);

    // Hands the elements that follow the type number to a form that is being written or read.
    virtual void transfer_form(MSG_GEN_LOC_FORM& form);

    bool has_color_and_label_of(const MSG_GEN_LOC_OBJ& other) const {
        return m_color_ref == other.m_color_ref && m_label == other.m_label;
    }

private:
    friend class MSG_GEN_LOC_FORM;
    friend void msg_gen_loc_check_stored_part(PDB_BASE_SEGMENT& segment, MSG_GEN_LOC_OBJ* part);
    friend void msg_gen_loc_begin_stored_parts(MSG_GEN_LOC_OBJ* owner);

    uint32_t m_color_ref = 0;
    std::string m_label;
    MSG_STORED_MARK m_stored;  // what a segment that is being read has seen of the object
};

// What every kind overrides. The line stands under `public`.
// clang-format off
#define MSG_GEN_LOC_KIND(CLASS, TYPE)                                        \
    PDB_VIRTUAL_CLASS(CLASS, PDB_ODB_SEG_BASE);                              \
    [[nodiscard]] CLASS* clone() const override { return new CLASS(*this); } \
    OBJ_TYPES get_type() const override { return TYPE; }                     \
    void accept_visitor(MSG_GEN_LOC_OBJ_VISITOR& visitor) override;          \
    void dump(int indent) const override
// clang-format on
