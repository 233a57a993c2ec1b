// The members through which a generic location owns its parts. A copy of one owns clones, so that the classes built
// from them need no copying or destroying code of their own.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// One object, or none.
template <class T>
class MSG_GEN_LOC_PART {
public:
    MSG_GEN_LOC_PART() = default;
    MSG_GEN_LOC_PART(const MSG_GEN_LOC_PART& other) : m_object(other.m_object ? other.m_object->clone() : nullptr) {}
    MSG_GEN_LOC_PART& operator=(MSG_GEN_LOC_PART other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~MSG_GEN_LOC_PART() { delete m_object; }

    T* get() const { return m_object; }

    void reset(T* object) {
        if (object != m_object) {
            delete std::exchange(m_object, object);
        }
    }

    template <class SEGMENT>
    friend void pdb_xfr(SEGMENT& segment, MSG_GEN_LOC_PART& part) {
        pdb_xfr(segment, part.m_object);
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
        m_objects.reserve(other.m_objects.size());
        for (const T* object : other.m_objects) {
            add(object ? object->clone() : nullptr);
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
                delete former;
            }
        }
    }

    template <class SEGMENT>
    friend void pdb_xfr(SEGMENT& segment, MSG_GEN_LOC_PARTS& parts) {
        pdb_xfr(segment, parts.m_objects);
    }

private:
    std::vector<T*> m_objects;
};
