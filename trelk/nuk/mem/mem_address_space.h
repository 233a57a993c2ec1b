#pragma once

// Address space taken away from the allocators, so that a process can find out early whether it will have the room
// that a large job needs.

#include <cstddef>

#include "trelk/nuk/mem/mem_export.h"

// Occupies that many bytes of addresses, without memory behind them, for the rest of the process's life. False when
// the system has no such range left. Any thread may call it.
MEM_EXPORT bool mem_reserve_addresses(std::size_t size);
