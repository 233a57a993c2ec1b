#include <span>

#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_form.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_kinds.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_schema.h"
#include "trelk/nuk/msg/location/internal/msg_tcl_words.h"
#include "trelk/nuk/ytcl/text/ytcl_text.h"

namespace {

std::string bare_transformed_word(const std::string& text) {
    std::string word = msg_list_word(text);
    return word == text ? ytcl_transform_string(word) : word;
}

std::string padded_word(const std::string& text) {
    const std::string padded = ' ' + text + ' ';
    const bool survives_braces = text.find_first_of("{}\\\n") == std::string::npos;
    return survives_braces ? '{' + padded + '}' : msg_quoted_word(padded);
}

std::string word_of(const char* text, MSG_GEN_LOC_FORM::TEXT_STYLE style) {
    switch (style) {
        case MSG_GEN_LOC_FORM::TRANSFORMED:
            return msg_transformed_word(text);
        case MSG_GEN_LOC_FORM::BARE:
            return msg_list_word(text);
        case MSG_GEN_LOC_FORM::BARE_TRANSFORMED:
            return bare_transformed_word(text);
        case MSG_GEN_LOC_FORM::PADDED:
            return padded_word(text);
        case MSG_GEN_LOC_FORM::QUOTED:
            break;
    }
    return msg_quoted_word(text);
}

// Appends a whole tree to one string.
class FORM_WRITER final : public MSG_GEN_LOC_FORM {
public:
    explicit FORM_WRITER(std::string& out) : m_out(out) {}

    void write_object(MSG_GEN_LOC_OBJ* object) {
        if (object == nullptr) {
            m_out += "{ }";
            return;
        }
        write_form(object->get_type(), [&](MSG_GEN_LOC_FORM&) { transfer_elements_of(*object); });
    }

    void write_list(std::span<MSG_GEN_LOC_OBJ* const> objects) {
        m_out += "{ ";
        for (MSG_GEN_LOC_OBJ* object : objects) {
            write_object(object);
            m_out += ' ';
        }
        m_out += " } ";
    }

private:
    bool is_reading() const override { return false; }

    void base_part(uint32_t& color, std::string& label) override {
        write_element("{");
        number(color);
        text(label, TRANSFORMED);
        m_out += '}';
    }

    void number(int32_t& value) override { write_element(std::to_string(value)); }
    void number(uint32_t& value) override { write_element(std::to_string(value)); }
    void boolean(bool& value) override { as_signed(value); }
    void text(std::string& value, TEXT_STYLE style) override { write_element(word_of(value.c_str(), style)); }
    void require(bool /*condition*/) override {}

    void inner_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) override {
        m_out += ' ';
        write_form(type, transfer);
    }

    void transfer_part(MSG_GEN_LOC_OBJ*& object, KIND_TEST /*fits*/) override {
        m_out += ' ';
        write_object(object);
    }

    void transfer_list(std::vector<MSG_GEN_LOC_OBJ*>& objects, KIND_TEST /*fits*/) override {
        m_out += ' ';
        write_list(objects);
    }

    void write_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) {
        const MSG_GEN_LOC_KIND_INFO* kind = msg_find_gen_loc_kind(type);
        MSG_CHECK(kind != NULL);
        m_out += '{';
        as_signed(type);
        transfer(*this);
        m_out += kind->form_ending;
    }

    void write_element(std::string_view word) {
        m_out += ' ';
        m_out += word;
    }

    std::string& m_out;
};

}  // namespace

void MSG_GEN_LOC_OBJ::to_tcl_string(std::string& out) {
    out.clear();
    FORM_WRITER(out).write_object(this);
}

void MSG_GEN_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = "{ ";
    out += msg_location_type_strings[get_location_type()];
    out += ' ' + msg_transformed_word(get_source().get_string()) + ' ';
    FORM_WRITER(out).write_list(m_objects.get());
    out += ' ' + msg_quoted_word(m_annotation) + " }";
}
