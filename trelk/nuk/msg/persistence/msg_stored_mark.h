// What a segment that is being read has seen of one object in a tree of owned objects, such as a message's
// sub-messages. A crafted file could otherwise nest a tree deeper than the walks over it can go, or name one object
// as a part of two owners or of itself, which would then be deleted twice.
#pragma once

#include <cstdint>

#include "trelk/nuk/msg/msg_export.h"

class PDB_BASE_SEGMENT;

// Not copied: a copy is seen by no segment.
struct MSG_STORED_MARK {
    MSG_STORED_MARK() = default;
    MSG_STORED_MARK(const MSG_STORED_MARK& /*other*/) {}
    MSG_STORED_MARK& operator=(const MSG_STORED_MARK& /*other*/) { return *this; }

    uint32_t depth = 1;  // the number of objects from the top down to this one
    bool owned = false;  // some object has claimed it as a part, or it has been read as a top
};

// Claims a part for an owner that lies `owner_depth` levels down. Throws the corrupt-database error with the reason
// `if_claimed` when the part has been claimed before, or `if_too_deep` when it would lie deeper than the forms of
// messages may nest.
MSG_EXPORT void msg_claim_stored_part(PDB_BASE_SEGMENT& segment, MSG_STORED_MARK& part, uint32_t owner_depth,
                                      const char* if_claimed, const char* if_too_deep);

// The same for a part of an object that is not itself a part of a tree, such as a location's schema.
MSG_EXPORT void msg_claim_stored_part(PDB_BASE_SEGMENT& segment, MSG_STORED_MARK& part, const char* if_claimed);
