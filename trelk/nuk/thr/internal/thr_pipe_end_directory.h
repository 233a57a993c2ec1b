#pragma once

#include <string>
#include <string_view>

#include "trelk/nuk/osi/osi_descriptor.h"

// The directory in which the calling user's pipes live, where nobody else may look or write: "brenvox-pipes" in
// XDG_RUNTIME_DIR when that is the user's own and private, or else "brenvox-pipes-<uid>" in the temporary folder
// (TMPDIR or /tmp). Either is made when missing and used only when it is a directory, not a link, owned by the user
// and closed to everyone else; so in a shared temporary folder another user who made that name first keeps the pipes
// from working, but never reaches them. Returns no descriptor, with errno set, when the directory cannot be trusted.
OSI_DESCRIPTOR thr_open_pipe_directory();

// A name by which the kernel reaches a file in an opened directory, short whatever the directory's own path, since
// a socket's name may have at most 107 bytes.
std::string thr_name_in_directory(const OSI_DESCRIPTOR& directory, std::string_view file);
