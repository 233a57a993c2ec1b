#pragma once

class MSG_GEN_LOC_OBJ;

// Tells the checks of stored parts whose parts a segment reads next: an object's, or, for null, those of a schema,
// which stand at the top.
void msg_gen_loc_begin_stored_parts(MSG_GEN_LOC_OBJ* owner);
