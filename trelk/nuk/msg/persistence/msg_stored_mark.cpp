#include "trelk/nuk/msg/persistence/msg_stored_mark.h"

#include "trelk/h/pdb_archive_sys.h"
#include "trelk/nuk/msg/location/internal/msg_form_reading.h"

void msg_claim_stored_part(PDB_BASE_SEGMENT& segment, MSG_STORED_MARK& part, uint32_t owner_depth,
                           const char* if_claimed, const char* if_too_deep) {
    if (part.owned) {
        segment.throw_corrupt(if_claimed);
    }
    part.owned = true;
    part.depth = owner_depth + 1;
    if (part.depth > MSG_MAX_FORM_NESTING) {
        segment.throw_corrupt(if_too_deep);
    }
}

void msg_claim_stored_part(PDB_BASE_SEGMENT& segment, MSG_STORED_MARK& part, const char* if_claimed) {
    msg_claim_stored_part(segment, part, 0, if_claimed, if_claimed);
}
