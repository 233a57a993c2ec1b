// What the object and collection files share.
#pragma once

#include <tcl.h>

class YTCL_TCL_COLLECTION_MGR;

// For a static object that the values of the process interpreter use: it is destroyed after the library's other static
// objects, and so after the interpreter, but before the library leaves the memory manager.
#define YTCL_OUTLIVES_INTERPRETER __attribute__((init_priority(300)))

// Replaces a value's text by a copy of `text` and keeps its internal representation.
void ytcl_set_string_form(Tcl_Obj* value, const char* text);

// Null until the first named collection is created.
YTCL_TCL_COLLECTION_MGR* ytcl_get_collection_mgr();

// A new value of the type "YTCL_TEST_COL_TCL_OBJ" that holds the numbers from 0 to size - 1.
Tcl_Obj* ytcl_new_test_collection(int size);
