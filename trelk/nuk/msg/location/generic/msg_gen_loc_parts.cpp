#include "trelk/nuk/msg/location/generic/msg_gen_loc_parts.h"

#include "trelk/h/pdb_archive_sys.h"
#include "trelk/nuk/msg/location/generic/internal/msg_gen_loc_stored_parts.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"
#include "trelk/nuk/msg/persistence/msg_stored_mark.h"

namespace {

struct PENDING_COPY {
    const MSG_GEN_LOC_OBJ* source;
    void* slot;
    MSG_GEN_LOC_COPIES::ASSIGN assign;
};

// The queues of the outermost delete and copy on this thread, or null when none runs.
thread_local std::vector<MSG_GEN_LOC_OBJ*>* t_doomed = nullptr;
thread_local std::vector<PENDING_COPY>* t_copies = nullptr;

// The depth of the object whose parts a segment reads now.
thread_local uint32_t t_stored_owner_depth = 0;

}  // namespace

void msg_gen_loc_delete(MSG_GEN_LOC_OBJ* object) {
    if (object == nullptr) {
        return;
    }
    if (t_doomed != nullptr) {
        t_doomed->push_back(object);
        return;
    }
    std::vector<MSG_GEN_LOC_OBJ*> doomed{object};
    t_doomed = &doomed;
    while (!doomed.empty()) {
        MSG_GEN_LOC_OBJ* const next = doomed.back();
        doomed.pop_back();
        delete next;  // queues its parts
    }
    t_doomed = nullptr;
}

MSG_GEN_LOC_COPIES::MSG_GEN_LOC_COPIES() : m_outermost(t_copies == nullptr) {
    if (m_outermost) {
        t_copies = new std::vector<PENDING_COPY>;
    }
}

MSG_GEN_LOC_COPIES::~MSG_GEN_LOC_COPIES() {
    if (m_outermost) {
        delete std::exchange(t_copies, nullptr);
    }
}

void MSG_GEN_LOC_COPIES::copy(const MSG_GEN_LOC_OBJ* source, void* slot, ASSIGN assign) {
    t_copies->push_back({source, slot, assign});
}

void MSG_GEN_LOC_COPIES::make() {
    if (!m_outermost) {
        return;
    }
    std::vector<PENDING_COPY>& copies = *t_copies;
    while (!copies.empty()) {
        const PENDING_COPY next = copies.back();
        copies.pop_back();
        next.assign(next.slot, next.source->clone());  // queues the copies of its parts
    }
}

void msg_gen_loc_begin_stored_parts(MSG_GEN_LOC_OBJ* owner) {
    if (owner == nullptr) {
        t_stored_owner_depth = 0;
        return;
    }
    // Read as a top unless a part before: then a later claim on it is a cycle.
    owner->m_stored.owned = true;
    t_stored_owner_depth = owner->m_stored.depth;
}

void msg_gen_loc_check_stored_part(PDB_BASE_SEGMENT& segment, MSG_GEN_LOC_OBJ* part) {
    msg_claim_stored_part(segment, part->m_stored, t_stored_owner_depth,
                          "A generic location object is a part of two objects or of itself",
                          "Generic location objects are nested too deeply");
}
