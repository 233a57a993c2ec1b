// The members through which a generic location owns its parts. A copy of one owns clones, so that the classes built
// from them need no copying or destroying code of their own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "trelk/nuk/msg/msg_export.h"

class MSG_GEN_LOC_OBJ;
class PDB_BASE_SEGMENT;

// Trees of parts may be far deeper than the stack allows for a recursion, so parts are deleted and copied through
// a queue of the thread: the outermost call works it off, and the calls that it causes only add to it.
MSG_EXPORT void msg_gen_loc_delete(MSG_GEN_LOC_OBJ* object);

class MSG_EXPORT MSG_GEN_LOC_COPIES {
public:
    using ASSIGN = void (*)(void* slot, MSG_GEN_LOC_OBJ* copy);

    MSG_GEN_LOC_COPIES();
    ~MSG_GEN_LOC_COPIES();
    MSG_GEN_LOC_COPIES(const MSG_GEN_LOC_COPIES&) = delete;
    MSG_GEN_LOC_COPIES& operator=(const MSG_GEN_LOC_COPIES&) = delete;

    // Has a clone of `source` assigned to `slot`, which must stay where it is until make() returns.
    void copy(const MSG_GEN_LOC_OBJ* source, void* slot, ASSIGN assign);
    // Makes the copies, and the copies that they ask for, unless an outer object will. Running out of memory throws
    // and leaves some slots null.
    void make();

    template <class T>
    static void assign(void* slot, MSG_GEN_LOC_OBJ* copy) {
        *static_cast<T**>(slot) = static_cast<T*>(copy);
    }

private:
    bool m_outermost;
};

// While a segment is read, a part may belong to one owner only and lie only so deep; anything else is a corrupt
// database.
MSG_EXPORT void msg_gen_loc_check_stored_part(PDB_BASE_SEGMENT& segment, MSG_GEN_LOC_OBJ* part);

// One object, or none.
template <class T>
class MSG_GEN_LOC_PART {
public:
    MSG_GEN_LOC_PART() = default;
    MSG_GEN_LOC_PART(const MSG_GEN_LOC_PART& other) {
        if (other.m_object != nullptr) {
            MSG_GEN_LOC_COPIES copies;
            copies.copy(other.m_object, &m_object, MSG_GEN_LOC_COPIES::assign<T>);
            try {
                copies.make();
            } catch (...) {
                msg_gen_loc_delete(m_object);
                throw;
            }
        }
    }
    MSG_GEN_LOC_PART& operator=(MSG_GEN_LOC_PART other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~MSG_GEN_LOC_PART() { msg_gen_loc_delete(m_object); }

    T* get() const { return m_object; }

    void reset(T* object) {
        if (object != m_object) {
            msg_gen_loc_delete(std::exchange(m_object, object));
        }
    }

    template <class SEGMENT>
    friend void pdb_xfr(SEGMENT& segment, MSG_GEN_LOC_PART& part) {
        pdb_xfr(segment, part.m_object);
        if (pdb_base(segment).is_reading() && part.m_object != nullptr) {
            msg_gen_loc_check_stored_part(pdb_base(segment), part.m_object);
        }
    }

private:
    T* m_object = nullptr;
};

// Objects in the order in which they were added.
template <class T>
class MSG_GEN_LOC_PARTS {
public:
    MSG_GEN_LOC_PARTS() = default;
    MSG_GEN_LOC_PARTS(const MSG_GEN_LOC_PARTS& other) : MSG_GEN_LOC_PARTS() {
        const auto present = std::ranges::count_if(other.m_objects, [](const T* object) { return object != nullptr; });
        m_objects.assign(static_cast<size_t>(present), nullptr);  // the slots stay put while the copies are made
        MSG_GEN_LOC_COPIES copies;
        auto slot = m_objects.begin();
        for (const T* object : other.m_objects) {
            if (object != nullptr) {
                copies.copy(object, &*slot++, MSG_GEN_LOC_COPIES::assign<T>);
            }
        }
        try {
            copies.make();
        } catch (...) {
            reset({});
            throw;
        }
    }
    MSG_GEN_LOC_PARTS& operator=(MSG_GEN_LOC_PARTS other) noexcept {
        m_objects.swap(other.m_objects);
        return *this;
    }
    ~MSG_GEN_LOC_PARTS() { reset({}); }

    std::vector<T*>& get() { return m_objects; }
    const std::vector<T*>& get() const { return m_objects; }

    // Ignores null.
    void add(T* object) {
        if (object != nullptr) {
            m_objects.push_back(object);
        }
    }

    // Deletes the objects held so far, except those that are handed in again.
    void reset(std::vector<T*> objects) {
        for (T* former : std::exchange(m_objects, std::move(objects))) {
            if (std::ranges::find(m_objects, former) == m_objects.end()) {
                msg_gen_loc_delete(former);
            }
        }
    }

    template <class SEGMENT>
    friend void pdb_xfr(SEGMENT& segment, MSG_GEN_LOC_PARTS& parts) {
        pdb_xfr(segment, parts.m_objects);
        if (pdb_base(segment).is_reading()) {
            for (T* object : parts.m_objects) {
                if (object != nullptr) {
                    msg_gen_loc_check_stored_part(pdb_base(segment), object);
                }
            }
        }
    }

private:
    std::vector<T*> m_objects;
};
