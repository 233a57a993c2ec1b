// Files that belong to this user alone, such as a key: made in one step so that nobody sees one half written, and read
// only when nobody else could have put them there or read them. Names are native names (see osi_native_path). They
// keep no state, so any thread may call them; failure sets errno.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "trelk/nuk/osi/osi_export.h"

// The effective user: the owner of the files that this process makes, and the one that the checks below require.
OSI_EXPORT unsigned osi_user_id();

// Makes the directory, open to the user alone, unless it is there. Returns whether it is a directory, not a link, that
// belongs to the user and that nobody else may enter.
OSI_EXPORT bool osi_make_private_directory(const std::string& native);

// Writes the bytes to a new file beside the name, open to the user alone, syncs it and links it into place, never
// replacing what is there: of two processes that race, one wins and both go on with its file. Returns whether this
// call's file took the name; false with EEXIST when another was there first. Leaves nothing beside the name.
OSI_EXPORT bool osi_publish_private_file(const std::string& native, std::span<const std::byte> bytes);

// Fills the buffer from the start of the file, provided it is a regular file, not reached through a final symbolic
// link, that belongs to the user and that nobody else may read or write. False when it is not, or is too short.
OSI_EXPORT bool osi_read_private_file(const std::string& native, std::span<std::byte> buffer);
