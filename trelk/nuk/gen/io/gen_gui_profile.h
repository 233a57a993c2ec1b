#pragma once

#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/gen/gen_export.h"

// A file in the project's database directory to which GUI code writes its timings. For one thread only.

// Closes the current stream and starts "brenvox_gui.profile" afresh. Without a database directory, or when the file
// cannot be created, there is no stream afterwards.
GEN_EXPORT void gen_set_gui_profile_stream();

// The stream, or null. The library owns it; the next gen_set_gui_profile_stream destroys it.
GEN_EXPORT std::vystra_ofstream* gen_get_gui_profile_stream();
