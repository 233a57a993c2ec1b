#include <deque>
#include <span>
#include <vector>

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

// Parts that lie deeper than this are written later, each into a text of its own, so that no tree exhausts the stack.
constexpr size_t DEFERRED_DEPTH = 32;

// The form of a tree in pieces: each leaves holes where the forms of deep parts go, in the order of their places.
struct FORM_PIECE {
    struct HOLE {
        size_t position;
        size_t piece;
    };

    std::string text;
    std::vector<HOLE> holes;
};

// Appends a whole tree to one string.
class FORM_WRITER final : public MSG_GEN_LOC_FORM {
public:
    explicit FORM_WRITER(std::string& out) : m_out(out) {}

    void write_object(MSG_GEN_LOC_OBJ* object) {
        if (object == nullptr) {
            m_piece->text += "{ }";
            return;
        }
        if (m_depth == DEFERRED_DEPTH) {
            m_piece->holes.push_back({m_piece->text.size(), m_pieces.size()});
            m_pieces.emplace_back();
            m_deferred.push_back(object);
            return;
        }
        ++m_depth;
        write_form(object->get_type(), [&](MSG_GEN_LOC_FORM&) { transfer_elements_of(*object); });
        --m_depth;
    }

    void write_list(std::span<MSG_GEN_LOC_OBJ* const> objects) {
        m_piece->text += "{ ";
        for (MSG_GEN_LOC_OBJ* object : objects) {
            write_object(object);
            m_piece->text += ' ';
        }
        m_piece->text += " } ";
    }

    // Writes the deferred parts, and then joins the pieces onto the output.
    void finish() {
        for (size_t next = 0; next < m_deferred.size(); ++next) {
            m_piece = &m_pieces[next + 1];
            write_object(m_deferred[next]);
        }
        join();
    }

private:
    bool is_reading() const override { return false; }

    void base_part(uint32_t& color, std::string& label) override {
        write_element("{");
        number(color);
        text(label, TRANSFORMED);
        m_piece->text += '}';
    }

    void number(int32_t& value) override { write_element(std::to_string(value)); }
    void number(uint32_t& value) override { write_element(std::to_string(value)); }
    void boolean(bool& value) override { as_signed(value); }
    void text(std::string& value, TEXT_STYLE style) override { write_element(word_of(value.c_str(), style)); }
    void require(bool /*condition*/) override {}

    void inner_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) override {
        m_piece->text += ' ';
        write_form(type, transfer);
    }

    void transfer_part(MSG_GEN_LOC_OBJ*& object, KIND_TEST /*fits*/) override {
        m_piece->text += ' ';
        write_object(object);
    }

    void transfer_list(std::vector<MSG_GEN_LOC_OBJ*>& objects, KIND_TEST /*fits*/) override {
        m_piece->text += ' ';
        write_list(objects);
    }

    void write_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type, const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) {
        const MSG_GEN_LOC_KIND_INFO* kind = msg_find_gen_loc_kind(type);
        MSG_CHECK(kind != NULL);
        m_piece->text += '{';
        as_signed(type);
        transfer(*this);
        m_piece->text += kind->form_ending;
    }

    void write_element(std::string_view word) {
        m_piece->text += ' ';
        m_piece->text += word;
    }

    // Appends the first piece with the others in its holes, walking the pieces with a stack of its own.
    void join() {
        struct PLACE {
            const FORM_PIECE* piece;
            size_t written;  // of the text
            size_t hole;     // the next one to fill
        };
        std::vector<PLACE> stack{{&m_pieces.front(), 0, 0}};
        while (!stack.empty()) {
            PLACE& place = stack.back();
            const FORM_PIECE& piece = *place.piece;
            if (place.hole == piece.holes.size()) {
                m_out.append(piece.text, place.written);
                stack.pop_back();
                continue;
            }
            const FORM_PIECE::HOLE& hole = piece.holes[place.hole++];
            m_out.append(piece.text, place.written, hole.position - place.written);
            place.written = hole.position;
            stack.push_back({&m_pieces[hole.piece], 0, 0});  // `place` is not used after this
        }
    }

    std::string& m_out;
    std::deque<FORM_PIECE> m_pieces{1};  // a deque, so that the piece being written stays where it is
    FORM_PIECE* m_piece = &m_pieces.front();
    std::vector<MSG_GEN_LOC_OBJ*> m_deferred;  // the object of each piece after the first
    size_t m_depth = 0;
};

}  // namespace

void MSG_GEN_LOC_OBJ::to_tcl_string(std::string& out) {
    out.clear();
    FORM_WRITER writer(out);
    writer.write_object(this);
    writer.finish();
}

void MSG_GEN_LOCATION_SCHEMA::to_tcl_string(std::string& out) const {
    out = "{ ";
    out += msg_location_type_strings[get_location_type()];
    out += ' ' + msg_transformed_word(get_source().get_string()) + ' ';
    FORM_WRITER writer(out);
    writer.write_list(m_objects.get());
    writer.finish();
    out += ' ' + msg_quoted_word(m_annotation) + " }";
}
