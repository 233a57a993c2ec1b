#pragma once

#include <tcl.h>

#include <boost/container/small_vector.hpp>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

class YTCL_OBJ_COLLECTION_ITER;

// Kinds of object that other components define.
class EXT_A_OBJ;
class EXT_B_OBJ;

// The base of program objects that scripts hold as Tcl values.
//
//     Tcl_SetObjResult(interp, (new NET_LIST(nets))->get_tcl_obj());
//
// The Tcl values own the object: it is deleted when the last of them is freed or takes another type. The text of a
// collection is also its name, by which a plain string finds the object again.
// Use it on the interpreter's thread, once that exists.
class YTCL_EXPORT YTCL_OBJ {
public:
    // Tcl values stay with the object that they point at: a copy has none, and an assignment changes none.
    YTCL_OBJ(const YTCL_OBJ& other);
    YTCL_OBJ& operator=(const YTCL_OBJ& other);

    virtual const YTCL_OBJ* dynamic_cast_to_YTCL_OBJ() const { return this; }
    virtual YTCL_OBJ* dynamic_cast_to_YTCL_OBJ() { return this; }
    virtual const EXT_A_OBJ* dynamic_cast_to_ext_a_obj() const { return nullptr; }
    virtual EXT_A_OBJ* dynamic_cast_to_ext_a_obj() { return nullptr; }
    virtual const EXT_B_OBJ* dynamic_cast_to_ext_b_obj() const { return nullptr; }
    virtual EXT_B_OBJ* dynamic_cast_to_ext_b_obj() { return nullptr; }

    virtual bool is_obj_collection() const { return false; }

    // Called before the object is deleted because its only value, which a script still holds, takes another type.
    virtual void handle_abnormal_free() {}

    // A collection returns a new iterator, which must be handed back to delete_collection_iter.
    virtual YTCL_OBJ_COLLECTION_ITER* create_collection_iter() { return nullptr; }
    virtual void delete_collection_iter(YTCL_OBJ_COLLECTION_ITER* iter);

    // Whether any value points at the object.
    bool is_valid() const { return !m_tcl_objs.empty(); }

    // The type of the first value; null without one.
    const Tcl_ObjType* get_type() const;

    // These act on the first value, which must exist. Dropping its last reference may delete the object.
    Tcl_Obj* get_tcl_obj() const;
    void tcl_incrRefCount();
    void tcl_decrRefCount();

    // The Tcl type "BRENVOX_TCL_OBJ".
    static Tcl_ObjType* type();
    static bool is_ytcl_obj(Tcl_Obj* value);

    // The object that the value points at or names, else null.
    static YTCL_OBJ* get_ytcl_obj(Tcl_Obj* value);

    // Give a collection a name or take it away. Other objects have none.
    static void add_to_map(YTCL_OBJ* obj, const std::string& name);
    static void remove_from_map(YTCL_OBJ* obj);

    // Deletes the object ahead of its values, which then read "_deleted_object_". Null is ignored.
    // A loop over the object ends with an error, and cannot hand its iterator back.
    static void delete_obj(YTCL_OBJ* obj);

protected:
    YTCL_OBJ();

    // `value` must be new, without a type. Its reference count is left alone.
    explicit YTCL_OBJ(Tcl_Obj* value);

    virtual ~YTCL_OBJ();

    // The text that scripts see. That of a collection must be unique and not empty.
    virtual void tcl_string_representation(std::string& text);

    // Replaces the text of every value.
    void change_tcl_objs_string(const char* text);

    // The procedures of the Tcl type.
    static int tcl_setFromAnyProc(Tcl_Interp* interp, Tcl_Obj* value);
    static void tcl_updateStringProc(Tcl_Obj* value);
    static void tcl_dupInternalRepProc(Tcl_Obj* source, Tcl_Obj* copy);
    static void tcl_freeInternalRepProc(Tcl_Obj* value);

    // Replaces the text of one value.
    static void tcl_updateStringProc(Tcl_Obj* tcl_obj, const char* text);

private:
    void attach(Tcl_Obj* value);

    boost::container::small_vector<Tcl_Obj*, 2> m_tcl_objs;  // in the order attached
};
