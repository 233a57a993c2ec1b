// Collections of the numbers from 0 that tell when they are deleted.
#pragma once

#include <string>

#include "trelk/nuk/ytcl/objects/ytcl_collection.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj.h"
#include "trelk/nuk/ytcl/objects/ytcl_tcl_collection.h"

// Is told what happens to the samples.
inline void (*g_on_sample_event)(const std::string& event) = [](const std::string&) {};

class COUNTING_ITER : public YTCL_OBJ_COLLECTION_ITER {
public:
    // The size is read from the collection at every step, so a sanitizer notices when that has gone.
    COUNTING_ITER(Tcl_Obj* value, const int& size) : YTCL_OBJ_COLLECTION_ITER(value), m_size(size) {}

    int size() override { return m_size; }
    void next() override { ++m_position; }
    bool is_done() override { return m_position >= m_size; }
    Tcl_Obj* get_current_obj() override { return Tcl_NewIntObj(m_position); }

private:
    const int& m_size;
    int m_position = 0;
};

class SAMPLE_OBJECT : public YTCL_OBJ {
public:
    explicit SAMPLE_OBJECT(std::string name, int size = 3) : m_name(std::move(name)), m_size(size) {}
    SAMPLE_OBJECT(const SAMPLE_OBJECT&) = default;
    ~SAMPLE_OBJECT() override { g_on_sample_event("deleted " + m_name); }

    bool is_obj_collection() const override { return true; }
    void handle_abnormal_free() override { g_on_sample_event("abnormal " + m_name); }
    YTCL_OBJ_COLLECTION_ITER* create_collection_iter() override { return new COUNTING_ITER(get_tcl_obj(), m_size); }

private:
    void tcl_string_representation(std::string& text) override { text = m_name; }

    std::string m_name;
    int m_size;
};

// Has the elements 0, 2 and 3: number 1 is not valid.
class SAMPLE_TEXTS : public YTCL_TCL_COLLECTION_ITER {
public:
    ~SAMPLE_TEXTS() override { g_on_sample_event("deleted texts"); }

    int get_current_id() override { return m_position; }
    void first() override { m_position = 0; }
    void next() override { ++m_position; }
    bool is_done() override { return m_position > 3; }
    bool is_current_valid() override { return m_position != 1; }
    void* get_current_element() override { return &m_position; }
    std::string current_string() override { return "text" + std::to_string(m_position); }

private:
    int m_position = 0;
};
