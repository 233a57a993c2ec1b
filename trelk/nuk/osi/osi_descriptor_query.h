// Questions about a descriptor that the process did not open itself, such as those of the standard streams.
// Any thread may ask them; they change nothing, not even errno.
#pragma once

#include "trelk/nuk/osi/osi_export.h"

// False when the descriptor is closed, as standard error is in a program started without it. Safe inside a signal
// handler.
OSI_EXPORT bool osi_descriptor_is_open(int descriptor);

// Whether the descriptor is open on a terminal, where output may be coloured or redrawn in place.
OSI_EXPORT bool osi_descriptor_is_terminal(int descriptor);
