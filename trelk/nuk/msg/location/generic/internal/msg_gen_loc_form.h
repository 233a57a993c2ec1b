#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"

// The Tcl form of one object while it is written or read. A kind names its elements once, in transfer_form, and that
// serves both directions: a writer only looks at the fields, a reader assigns to them until an element fails.
class MSG_GEN_LOC_FORM {
public:
    // How a text is written. Any that would not survive its style becomes a quoted word.
    enum TEXT_STYLE {
        TRANSFORMED,       // in quotes; a tab turns into blanks
        QUOTED,            // in quotes
        BARE,              // as it is
        BARE_TRANSFORMED,  // escaped, without quotes
        PADDED,            // in braces, with a blank at each end that the reader drops
    };

    using KIND_TEST = bool (*)(const MSG_GEN_LOC_OBJ& object);

    virtual bool is_reading() const = 0;

    virtual void base_part(uint32_t& color, std::string& label) = 0;
    virtual void number(int32_t& value) = 0;
    virtual void number(uint32_t& value) = 0;
    virtual void boolean(bool& value) = 0;  // a reader also takes "true", "yes" and their like
    virtual void text(std::string& value, TEXT_STYLE style) = 0;

    // A whole form of another type as one element, whose own elements `transfer` names.
    virtual void inner_form(MSG_GEN_LOC_OBJ::OBJ_TYPES type,
                            const std::function<void(MSG_GEN_LOC_FORM&)>& transfer) = 0;

    // Fails a reader unless the condition holds.
    virtual void require(bool condition) = 0;

    // An enumerator, flag or unsigned value that is written as a signed number.
    template <class T>
    void as_signed(T& value) {
        auto stored = static_cast<int32_t>(value);
        number(stored);
        if (is_reading()) {
            value = static_cast<T>(stored);
        }
    }

    template <class T>
    void part(MSG_GEN_LOC_PART<T>& part) {
        MSG_GEN_LOC_OBJ* object = is_reading() ? nullptr : part.get();
        transfer_part(object, is_a<T>);
        if (is_reading()) {
            part.reset(static_cast<T*>(object));
        }
    }

    // A reader ends the list before an entry that is no ENTRY.
    template <class ENTRY, class T>
    void list_of(MSG_GEN_LOC_PARTS<T>& parts) {
        if (is_reading()) {
            parts.reset({});
        }
        std::vector<MSG_GEN_LOC_OBJ*> objects(parts.get().begin(), parts.get().end());
        transfer_list(objects, is_a<ENTRY>);
        if (is_reading()) {
            for (MSG_GEN_LOC_OBJ* object : objects) {
                parts.add(static_cast<ENTRY*>(object));
            }
        }
    }

protected:
    ~MSG_GEN_LOC_FORM() = default;

    void transfer_elements_of(MSG_GEN_LOC_OBJ& object) { object.transfer_form(*this); }

private:
    template <class T>
    static bool is_a(const MSG_GEN_LOC_OBJ& object) {
        if constexpr (std::is_same_v<T, MSG_GEN_LOC_OBJ>) {
            return true;
        } else {
            return dynamic_cast<const T*>(&object) != nullptr;
        }
    }

    // A reader hands out new objects, which have passed the test.
    virtual void transfer_part(MSG_GEN_LOC_OBJ*& object, KIND_TEST fits) = 0;
    virtual void transfer_list(std::vector<MSG_GEN_LOC_OBJ*>& objects, KIND_TEST fits) = 0;
};
