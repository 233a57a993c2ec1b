#pragma once

#include <tcl.h>

// Holds one reference to a Tcl value until the end of a scope. A new value is thereby freed then, unless Tcl keeps it.
class YTCL_VALUE_REF {
public:
    explicit YTCL_VALUE_REF(Tcl_Obj* value) : m_value(value) { Tcl_IncrRefCount(m_value); }
    ~YTCL_VALUE_REF() { Tcl_DecrRefCount(m_value); }

    YTCL_VALUE_REF(const YTCL_VALUE_REF&) = delete;
    YTCL_VALUE_REF& operator=(const YTCL_VALUE_REF&) = delete;

    Tcl_Obj* get() const { return m_value; }

private:
    Tcl_Obj* m_value;
};
