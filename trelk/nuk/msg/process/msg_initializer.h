#pragma once

#include "trelk/nuk/msg/msg_export.h"

// Marks a module as one that uses messages. Loading the library does all the set-up, so an object has nothing to do
// and nothing counts them.
class MSG_EXPORT MSG_INITIALIZER {
public:
    static int s_initialize_count;
};
