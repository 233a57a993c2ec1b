// Lets code depend on memory that other code owns, and be told before that memory goes away.
//
//     // The dependent:
//     GEN_DEP::create_dependency(&table, [this](GEN_DEP::UID uid) {
//         m_cache.clear();
//         GEN_DEP::remove_dependency(uid);
//     });
//
//     // The owner:
//     GEN_DEP::memory_is_being_invalidated(&table);
//     if (GEN_DEP::memory_is_now_safe_to_invalidate(&table)) ...
//
// There is one registry in the process, keyed by exact address. Use it from one thread at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "trelk/nuk/gen/gen_export.h"

namespace GEN_DEP {

// Identifies a dependency. Never reused, and never 0.
using UID = uint32_t;

// The dependency lasts until it is removed, however often the memory is invalidated.
GEN_EXPORT UID create_dependency(const void* memory, const std::function<void(unsigned int)>& callback);

// Ignores 0. Any other identifier must be that of a live dependency, or it is an internal error.
GEN_EXPORT void remove_dependency(UID uid);

// Calls the callback of each dependency on `memory` with its identifier, oldest first. A callback may remove any
// dependency, which is then not called, and create new ones, which wait for the next invalidation.
// An exception from a callback ends the pass and reaches the caller.
GEN_EXPORT void memory_is_being_invalidated(const void* memory);

// Whether nothing depends on `memory` any more.
GEN_EXPORT bool memory_is_now_safe_to_invalidate(const void* memory);

}  // namespace GEN_DEP
