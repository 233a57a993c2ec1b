#include <tcl.h>

#include <memory>
#include <span>
#include <string_view>

#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_form.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_kinds.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"
#include "trelk/nuk/ytcl/interpreter/ytcl_interpreter.h"

namespace {

using ELEMENTS = std::span<const char*>;
using OBJECT = std::unique_ptr<MSG_GEN_LOC_OBJ>;

// Reads one tree. Every operation returns whether it succeeded.
class TREE_READER {
public:
    explicit TREE_READER(Tcl_Interp* interp) : m_interp(interp) {
        if (interp == nullptr) {
            ytcl_start_tcl();
        }
    }

    // An empty form reads as no object.
    bool read_object(const char* form, OBJECT& object);

    // Appends the entries up to the first that fails. The caller owns them either way.
    bool read_list(const char* list, MSG_GEN_LOC_FORM::KIND_TEST fits, std::vector<MSG_GEN_LOC_OBJ*>& objects);

    bool fill(MSG_GEN_LOC_OBJ& object, ELEMENTS elements);

    Tcl_Interp* interp() const { return m_interp; }
    bool was_too_deep() const { return m_was_too_deep; }

private:
    bool make_object(ELEMENTS elements, OBJECT& object);

    Tcl_Interp* m_interp;
    bool m_was_too_deep = false;
};

// Hands out the elements of one form.
class FORM_READER final : public MSG_GEN_LOC_FORM {
public:
    FORM_READER(TREE_READER& tree, ELEMENTS elements) : m_tree(tree), m_rest(elements) {}

    bool read_into(MSG_GEN_LOC_OBJ& object) {
        return read_as(object.get_type(), [&](MSG_GEN_LOC_FORM&) { transfer_elements_of(object); });
    }

private:
    // A form of another length comes from another version. It is no error, and nothing is taken from it.
    bool read_as(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) {
        const size_t size = m_rest.size();
        int32_t stored_type = 0;
        number(stored_type);
        const MSG_GEN_LOC_KIND_INFO* kind = msg_find_gen_loc_kind(stored_type);
        require(kind != nullptr && stored_type == type);
        if (m_ok && size == kind->form_size) {
            transfer(*this);
        }
        return m_ok;
    }

    // Null once anything has failed.
    const char* next() {
        require(!m_rest.empty());
        return m_ok ? std::exchange(m_rest, m_rest.subspan(1)).front() : nullptr;
    }

    bool is_reading() const override { return true; }
    void require(bool condition) override { m_ok = m_ok && condition; }

    void base_part(uint32_t& color, std::string& label) override {
        if (const char* element = next()) {
            const MSG_SPLIT_LIST list(m_tree.interp(), element);
            FORM_READER part(m_tree, list.elements());
            part.require(list.size() == 2);
            part.number(color);
            part.text(label, TRANSFORMED);
            require(part.m_ok);
        }
    }

    void number(int32_t& value) override {
        if (const char* element = next()) {
            require(Tcl_GetInt(m_tree.interp(), element, &value) == TCL_OK);
        }
    }

    // Tcl takes the whole unsigned range for an integer too.
    void number(uint32_t& value) override { as_signed(value); }

    void boolean(bool& value) override {
        if (const char* element = next()) {
            int flag = 0;
            require(Tcl_GetBoolean(m_tree.interp(), element, &flag) == TCL_OK);
            value = flag != 0;
        }
    }

    void text(std::string& value, TEXT_STYLE style) override {
        if (const char* element = next()) {
            const std::string_view word = element;
            const bool is_padded = style == PADDED && word.size() >= 2 && word.front() == ' ' && word.back() == ' ';
            value = is_padded ? word.substr(1, word.size() - 2) : word;
        }
    }

    void inner_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) override {
        if (const char* element = next()) {
            const MSG_SPLIT_LIST list(m_tree.interp(), element);
            require(FORM_READER(m_tree, list.elements()).read_as(type, transfer));
        }
    }

    void transfer_part(MSG_GEN_LOC_OBJ*& object, KIND_TEST fits) override {
        if (const char* element = next()) {
            OBJECT part;
            require(m_tree.read_object(element, part) && (!part || fits(*part)));
            object = m_ok ? part.release() : nullptr;
        }
    }

    // A list that fails, perhaps on the entries of another version, keeps what it has and fails nothing else.
    void transfer_list(std::vector<MSG_GEN_LOC_OBJ*>& objects, KIND_TEST fits) override {
        if (const char* element = next()) {
            m_tree.read_list(element, fits, objects);
            require(!m_tree.was_too_deep());
        }
    }

    TREE_READER& m_tree;
    ELEMENTS m_rest;
    bool m_ok = true;
};

bool TREE_READER::read_object(const char* form, OBJECT& object) {
    const MSG_SPLIT_LIST list(m_interp, form);
    if (list.size() != 1) {
        return list && make_object(list.elements(), object);
    }
    const MSG_SPLIT_LIST unbraced(m_interp, list.elements().front());
    return unbraced && make_object(unbraced.elements(), object);
}

bool TREE_READER::make_object(ELEMENTS elements, OBJECT& object) {
    if (elements.empty()) {
        return true;
    }
    int type = 0;
    if (Tcl_GetInt(m_interp, elements.front(), &type) != TCL_OK) {
        return false;
    }
    const MSG_GEN_LOC_KIND_INFO* kind = msg_find_gen_loc_kind(type);
    if (kind == nullptr) {
        return false;
    }
    object = kind->make();
    return fill(*object, elements);
}

bool TREE_READER::fill(MSG_GEN_LOC_OBJ& object, ELEMENTS elements) {
    const MSG_FORM_LEVEL level;
    if (level.too_deep()) {
        m_was_too_deep = true;
        return false;
    }
    return FORM_READER(*this, elements).read_into(object);
}

bool TREE_READER::read_list(const char* list, MSG_GEN_LOC_FORM::KIND_TEST fits,
                            std::vector<MSG_GEN_LOC_OBJ*>& objects) {
    const MSG_SPLIT_LIST entries(m_interp, list);
    objects.reserve(entries.elements().size());
    for (const char* entry : entries.elements()) {
        OBJECT object;
        if (!read_object(entry, object) || !object || !fits(*object)) {
            return false;
        }
        objects.push_back(object.release());
    }
    return static_cast<bool>(entries);
}

}  // namespace

int MSG_GEN_LOC_OBJ::create_from_tcl_string(Tcl_Interp* interp, const char* text, MSG_GEN_LOC_OBJ** out) {
    *out = nullptr;
    OBJECT object;
    if (!TREE_READER(interp).read_object(text, object) || !object) {
        return TCL_ERROR;
    }
    *out = object.release();
    if (interp != nullptr) {
        msg_set_address_result(interp, *out);
    }
    return TCL_OK;
}

int MSG_GEN_LOC_OBJ::init_from_tcl_string(Tcl_Interp* interp, const char* text) {
    TREE_READER reader(interp);
    const MSG_SPLIT_LIST list(interp, text);
    return reader.fill(*this, list.elements()) ? TCL_OK : TCL_ERROR;
}

int MSG_GEN_LOCATION_SCHEMA::from_tcl_string(void* /*client_data*/, Tcl_Interp* interp, int argc, const char* argv[]) {
    enum WORD { COMMAND, KIND, SOURCE, OBJECTS, ANNOTATION, WORD_COUNT };
    if (argc != WORD_COUNT) {
        return msg_fail_word_count(interp, "MSG_GEN_LOCATION_SCHEMA");
    }
    auto schema = std::make_unique<MSG_GEN_LOCATION_SCHEMA>(argv[SOURCE]);
    schema->set_annotation(argv[ANNOTATION]);
    const auto any_kind = [](const MSG_GEN_LOC_OBJ&) { return true; };
    if (!TREE_READER(interp).read_list(argv[OBJECTS], any_kind, schema->m_objects.get())) {
        return TCL_ERROR;
    }
    return msg_return_object(interp, std::move(schema));
}
