#pragma once

#include <elfutils/libdwfl.h>

// How libdw finds a module's file and its separate debug information. Its standard finder may ask a server.
extern const Dwfl_Callbacks ERR_DEBUG_FILE_CALLBACKS;
