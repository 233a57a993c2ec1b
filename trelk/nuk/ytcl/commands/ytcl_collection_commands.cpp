// Commands that walk collections of either kind: those that a value holds, and those with a generated name.

#include <string>

#include "trelk/nuk/ytcl/commands/internal/ytcl_commands.h"
#include "trelk/nuk/ytcl/objects/internal/ytcl_object_state.h"
#include "trelk/nuk/ytcl/objects/ytcl_collection.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj.h"
#include "trelk/nuk/ytcl/objects/ytcl_tcl_collection.h"
#include "trelk/nuk/ytcl/output/ytcl_output.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

constexpr int TEST_COLLECTION_SIZE = 10;
constexpr size_t LOOP_WORD_COUNT = 4;

int refuse_unknown(Tcl_Interp* interp, const char* name) {
    ytcl_error_msg_impl(interp,
                        "ERROR: Collection does not exist with name: %s. Specify the collection name returned by a Tcl "
                        "command that supports \"foreach_in_collection\". Note a valid collection name can become "
                        "invalid if the variable holding the collection goes out of scope, as well as a result of some "
                        "built-in TCL commands, for example 'string length'.",
                        name);
    return TCL_ERROR;
}

// An iterator over the collection that a value holds, if any. It works on a private duplicate of the value, so the
// collection survives a script that gives the value another type.
class OBJECT_WALK {
public:
    explicit OBJECT_WALK(Tcl_Obj* value)
        : m_is_object(YTCL_OBJ::get_ytcl_obj(value) != nullptr),
          m_value(Tcl_DuplicateObj(value)),
          m_iter(ytcl_iter_from_collection_obj(m_value.get())) {}

    ~OBJECT_WALK() {
        if (m_iter != nullptr) {
            ytcl_delete_collection_obj_iter(m_value.get(), m_iter);
        }
    }

    YTCL_OBJ_COLLECTION_ITER* iter() const { return m_iter; }
    const char* name() const { return Tcl_GetString(m_value.get()); }

    // Whether the owner has deleted the collection since the walk began.
    bool is_deleted() const { return m_is_object && !YTCL_OBJ::is_ytcl_obj(m_value.get()); }

private:
    bool m_is_object;
    YTCL_VALUE_REF m_value;
    YTCL_OBJ_COLLECTION_ITER* m_iter;
};

// Calls `visit` with the iterator at each valid element of a named collection, until it returns other than TCL_OK.
template <class VISIT>
int walk_named(Tcl_Interp* interp, const std::string& name, VISIT visit) {
    YTCL_TCL_COLLECTION_ITER* iter = ytcl_get_collection_iter(name.c_str());
    if (iter == nullptr) {
        return refuse_unknown(interp, name.c_str());
    }
    YTCL_TCL_COLLECTION_MGR& manager = *ytcl_get_collection_mgr();
    if (manager.is_collection_in_use(name)) {
        ytcl_error_msg_impl(interp,
                            "ERROR: Nested calls to \"foreach_in_collection\" with the same collection name \"%s\" are "
                            "not allowed. Specify a different collection name for the other collection.",
                            name.c_str());
        return TCL_ERROR;
    }

    manager.set_is_collection_in_use(name, true);
    int code = TCL_OK;
    for (iter->first(); !iter->is_done(); iter->next()) {
        code = iter->is_current_valid() ? visit(*iter) : TCL_OK;
        if (code == TCL_OK && manager.get_iter(name) == nullptr) {
            code = refuse_unknown(interp, name.c_str());  // the visit has removed the collection
        }
        if (code != TCL_OK) {
            break;
        }
    }
    manager.set_is_collection_in_use(name, false);
    return code;
}

// The script of a loop, compiled once.
class LOOP_BODY {
public:
    LOOP_BODY(Tcl_Interp* interp, Tcl_Obj* variable, const char* script)
        : m_interp(interp), m_variable(variable), m_script(Tcl_NewStringObj(script, -1)) {
        Tcl_AppendToObj(m_script.get(), "\nzeval", -1);
    }

    // TCL_OK to go on; otherwise TCL_BREAK, TCL_RETURN or TCL_ERROR.
    int run(Tcl_Obj* element) const {
        if (Tcl_ObjSetVar2(m_interp, m_variable, nullptr, element, TCL_LEAVE_ERR_MSG) == nullptr) {
            return TCL_ERROR;
        }
        Tcl_AllowExceptions(m_interp);
        switch (const int code = Tcl_EvalObjEx(m_interp, m_script.get(), 0)) {
            case TCL_OK:
            case TCL_CONTINUE:
                return TCL_OK;
            case TCL_BREAK:
            case TCL_RETURN:
                return code;
            default:
                return TCL_ERROR;
        }
    }

private:
    Tcl_Interp* m_interp;
    Tcl_Obj* m_variable;
    YTCL_VALUE_REF m_script;
};

Tcl_Obj* current_element(YTCL_TCL_COLLECTION_ITER& iter) {
    return iter.use_element_id() ? Tcl_NewIntObj(iter.get_current_id())
                                 : Tcl_NewStringObj(iter.current_string().c_str(), -1);
}

int run_loop(Tcl_Interp* interp, Tcl_Obj* collection, const LOOP_BODY& body) {
    const OBJECT_WALK walk(collection);
    if (walk.iter() == nullptr) {
        return walk_named(interp, walk.name(),
                          [&](YTCL_TCL_COLLECTION_ITER& iter) { return body.run(current_element(iter)); });
    }
    for (YTCL_OBJ_COLLECTION_ITER& iter = *walk.iter(); !iter.is_done(); iter.next()) {
        if (const int code = body.run(iter.get_current_obj()); code != TCL_OK) {
            return code;
        }
        if (walk.is_deleted()) {
            return refuse_unknown(interp, walk.name());
        }
    }
    return TCL_OK;
}

}  // namespace

int ytcl_run_foreach_in_collection(const YTCL_CALL& call) {
    if (call.values.size() != LOOP_WORD_COUNT) {
        ytcl_error_msg_impl(call.interp,
                            "ERROR: Incorrect number of arguments. Usage: foreach_in_collection <Tcl variable> "
                            "<collection name> <body>");
        return TCL_ERROR;
    }
    const LOOP_BODY body(call.interp, call.args.get_tcl_obj_one_arg_pos_option(YTCL_ARG_VARIABLE_NAME),
                         call.positional(YTCL_ARG_BODY));
    const int code = run_loop(call.interp, call.args.get_tcl_obj_one_arg_pos_option(YTCL_ARG_COLLECTION), body);
    return code == TCL_BREAK ? TCL_OK : code;
}

int ytcl_run_get_collection_size(const YTCL_CALL& call) {
    Tcl_WideInt count = 0;
    Tcl_Obj* collection = call.args.get_tcl_obj_one_arg_pos_option(YTCL_ARG_COLLECTION);
    if (collection == nullptr) {
        return call.answer(count);
    }
    const OBJECT_WALK walk(collection);
    if (walk.iter() != nullptr) {
        return call.answer(walk.iter()->size());
    }
    const int code = walk_named(call.interp, walk.name(), [&count](YTCL_TCL_COLLECTION_ITER&) {
        ++count;
        return TCL_OK;
    });
    return code == TCL_OK ? call.answer(count) : code;
}

int ytcl_run_create_test_collection(const YTCL_CALL& call) {
    Tcl_SetObjResult(call.interp, ytcl_new_test_collection(TEST_COLLECTION_SIZE));
    return TCL_OK;
}
