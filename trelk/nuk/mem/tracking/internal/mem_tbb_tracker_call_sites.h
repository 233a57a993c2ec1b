#pragma once

#include <shared_mutex>
#include <span>

#include "trelk/nuk/mem/tracking/internal/mem_tracker.h"

// The record of the innermost frame that asked for the memory itself; null when all are passed over.
// The gate is left while a new address is looked up, because the owner of the symbol service may be waiting at it.
MEM_ADDRESS_TRACKER* mem_find_call_site(MEM_TRACKER& tracker, std::span<const void* const> frames,
                                        std::shared_lock<MEM_GATE>& gate);
