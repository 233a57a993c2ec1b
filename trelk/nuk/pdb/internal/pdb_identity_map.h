#pragma once

#include <cstddef>
#include <cstdint>

#include "trelk/nuk/pdb/internal/pdb_large_table.h"

// The ids that a writer has given to objects. The key includes the root class, because an object shares its address
// with its first member. An open table of a power-of-two size, probed linearly: a look-up is one multiplication and,
// mostly, one cache line, where a chained table costs a division and two dependent misses.
class PDB_IDENTITY_MAP {
public:
    PDB_IDENTITY_MAP();

    // The id of the object at a non-null address, 0 for one that is new. The reference lasts until the next call.
    uint32_t& id_of(const void* address, uint16_t root_index) {
        for (size_t place = slot_of(address);; place = (place + 1) & m_mask) {
            SLOT& slot = m_slots[place];
            if (slot.address == address && slot.root_index == root_index) {
                return slot.id;
            }
            if (slot.address == nullptr) {
                return insert(slot, address, root_index);
            }
        }
    }

    // Starts to fetch the place where the look-up of the address begins, so that several look-ups can wait together.
    void prefetch(const void* address) const { __builtin_prefetch(&m_slots[slot_of(address)]); }

private:
    struct SLOT {
        const void* address;  // null in a free slot: no object lives there
        uint32_t id;
        uint16_t root_index;
    };

    // Fibonacci hashing spreads addresses that are a power of two apart, which the identity would pile up.
    size_t slot_of(const void* address) const {
        constexpr uint64_t GOLDEN = 0x9E3779B97F4A7C15;
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(address) * GOLDEN) >> m_shift);
    }
    uint32_t& insert(SLOT& free_slot, const void* address, uint16_t root_index);
    SLOT& free_slot_for(const void* address);

    PDB_ZEROED_TABLE<SLOT> m_slots;  // all bytes 0 is a free slot
    size_t m_mask = 0;
    unsigned m_shift = 0;
    size_t m_used = 0;
};
