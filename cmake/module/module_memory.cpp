// Compiled into every library that links the memory manager, to register it under its tag.

#include "trelk/nuk/mem/mem_initializer.h"

namespace {

// Built before the library's own static objects and destroyed after them; only the module guard comes earlier.
__attribute__((init_priority(200))) const MEM_INITIALIZER g_memory_registration(BRENVOX_MODULE_TAG);

}  // namespace
