// Collections that a Tcl value holds, for foreach_in_collection and get_collection_size to walk. A value is one when
//   - it points at a YTCL_OBJ that creates iterators,
//   - its text names a YTCL_COLLECTION, or
//   - its Tcl type was registered as a collection type.
// Use all of this on the interpreter's thread.
#pragma once

#include <tcl.h>

#include <map>
#include <memory>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

class YTCL_OBJ;
class EXT_A_COLLECTION;  // a kind of collection that another component defines

// One walk through a collection. It holds a reference to the collection's Tcl value.
class YTCL_EXPORT YTCL_OBJ_COLLECTION_ITER {
public:
    YTCL_OBJ_COLLECTION_ITER() = default;
    explicit YTCL_OBJ_COLLECTION_ITER(Tcl_Obj* collection_obj);
    explicit YTCL_OBJ_COLLECTION_ITER(YTCL_OBJ* ytcl_col);
    YTCL_OBJ_COLLECTION_ITER(const YTCL_OBJ_COLLECTION_ITER& other);
    YTCL_OBJ_COLLECTION_ITER& operator=(const YTCL_OBJ_COLLECTION_ITER& other);
    virtual ~YTCL_OBJ_COLLECTION_ITER();

    virtual int size() = 0;
    virtual void next() = 0;
    virtual bool is_done() = 0;

    // A new value for the current element.
    virtual Tcl_Obj* get_current_obj() = 0;

    static void delete_iter(YTCL_OBJ_COLLECTION_ITER* iter);

protected:
    Tcl_Obj* m_collection_obj = nullptr;

private:
    void hold(Tcl_Obj* value);
};

// The base of collections that scripts know by a name.
class YTCL_EXPORT YTCL_COLLECTION {
public:
    using NAME_MAP = std::map<std::string, std::unique_ptr<YTCL_COLLECTION>>;

    virtual const EXT_A_COLLECTION* dynamic_cast_to_ext_a_collection() const { return nullptr; }
    virtual EXT_A_COLLECTION* dynamic_cast_to_ext_a_collection() { return nullptr; }
    virtual const YTCL_COLLECTION* dynamic_cast_to_YTCL_COLLECTION() const { return this; }
    virtual YTCL_COLLECTION* dynamic_cast_to_YTCL_COLLECTION() { return this; }
    virtual ~YTCL_COLLECTION();

    virtual YTCL_OBJ_COLLECTION_ITER* create_collection_iter() = 0;
    virtual void delete_collection_iter(YTCL_OBJ_COLLECTION_ITER* iter) = 0;

    // The process's collections. Their owners insert and erase them; the map itself is never destroyed.
    static NAME_MAP& get_collection_name_map();
};

// Makes the values of a plain Tcl type collections.
struct YTCL_OBJ_COLLECTION_TYPE {
    Tcl_ObjType* obj_type;
    YTCL_OBJ_COLLECTION_ITER* (*create_iter)(Tcl_Obj* value);
    void (*delete_iter)(Tcl_Obj* value, YTCL_OBJ_COLLECTION_ITER* iter);
};

// Also registers the Tcl type. The record must last as long as the process, and may be registered again; another
// record or Tcl type of the same name is an internal error.
YTCL_EXPORT void ytcl_register_obj_collection_type(YTCL_OBJ_COLLECTION_TYPE* type);

// The record of the value's present type, or null.
YTCL_EXPORT YTCL_OBJ_COLLECTION_TYPE* ytcl_get_obj_collection_type(Tcl_Obj* value);

// A new iterator, or null when the value is no collection. Hand it back with the same value, whose type must not have
// changed in between.
YTCL_EXPORT YTCL_OBJ_COLLECTION_ITER* ytcl_iter_from_collection_obj(Tcl_Obj* value);
YTCL_EXPORT void ytcl_delete_collection_obj_iter(Tcl_Obj* value, YTCL_OBJ_COLLECTION_ITER* iter);
