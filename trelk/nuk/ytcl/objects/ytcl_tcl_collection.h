// Collections of texts or numbers, which scripts know by a generated name such as "_collection0".
// Use them on the interpreter's thread.
#pragma once

#include <map>
#include <set>
#include <string>

#include "trelk/nuk/ytcl/ytcl_export.h"

// A collection together with its one position, so it cannot be walked twice at the same time.
class YTCL_EXPORT YTCL_TCL_COLLECTION_ITER {
public:
    virtual ~YTCL_TCL_COLLECTION_ITER();

    virtual int get_current_id() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool is_done() = 0;

    // An element that is not valid is neither visited nor counted.
    virtual bool is_current_valid() = 0;

    // The element itself, for the owner's own commands; this library never asks for it.
    virtual void* get_current_element() = 0;

    virtual std::string current_string() { return {}; }

    // Null while the collection is not registered. The text is not copied.
    const char* get_collection_name() const { return m_collection_name; }
    void set_collection_name(const char* name) { m_collection_name = name; }

    // Whether scripts see get_current_id rather than current_string.
    bool use_element_id() const { return m_use_element_id; }
    void set_use_element_id(bool use_element_id) { m_use_element_id = use_element_id; }

private:
    const char* m_collection_name = nullptr;
    bool m_use_element_id = true;
};

// Names collections and knows which of them are being walked.
class YTCL_EXPORT YTCL_TCL_COLLECTION_MGR {
public:
    YTCL_TCL_COLLECTION_MGR() = default;
    YTCL_TCL_COLLECTION_MGR(const YTCL_TCL_COLLECTION_MGR&) = delete;
    YTCL_TCL_COLLECTION_MGR& operator=(const YTCL_TCL_COLLECTION_MGR&) = delete;

    // Deletes the iterators that are still registered.
    ~YTCL_TCL_COLLECTION_MGR();

    // Takes the iterator over and returns its name, which is valid until it is removed. No name is given twice.
    const char* create_collection(YTCL_TCL_COLLECTION_ITER* iter);

    // Null when unknown.
    YTCL_TCL_COLLECTION_ITER* get_iter(const std::string& name) const;

    // Leaves the iterator, now nameless, to the caller.
    void remove_iter(const std::string& name);

    bool is_collection_in_use(const std::string& name) const;
    void set_is_collection_in_use(const std::string& name, bool in_use);

private:
    std::map<std::string, YTCL_TCL_COLLECTION_ITER*> m_collections;
    std::set<std::string> m_in_use;
    int m_next_id = 0;
};

// The same for the process's own manager. With `delete_at_exit`, an iterator that is still registered when the process
// ends is deleted then.
YTCL_EXPORT const char* ytcl_create_collection(YTCL_TCL_COLLECTION_ITER* iter, bool delete_at_exit);
YTCL_EXPORT YTCL_TCL_COLLECTION_ITER* ytcl_get_collection_iter(const char* name);

// The caller owns the iterator from now on; null when the name is unknown.
YTCL_EXPORT YTCL_TCL_COLLECTION_ITER* ytcl_remove_collection_iter(const char* name);
YTCL_EXPORT void ytcl_delete_collection_iter(const char* name);
