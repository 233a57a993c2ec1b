#include "trelk/nuk/pdb/internal/pdb_identity_map.h"

namespace {

constexpr unsigned FEWEST_SLOT_BITS = 6;

}  // namespace

PDB_IDENTITY_MAP::PDB_IDENTITY_MAP()
    : m_slots(size_t{1} << FEWEST_SLOT_BITS), m_mask(m_slots.size() - 1), m_shift(64 - FEWEST_SLOT_BITS) {}

PDB_IDENTITY_MAP::SLOT& PDB_IDENTITY_MAP::free_slot_for(const void* address) {
    size_t place = slot_of(address);
    while (m_slots[place].address != nullptr) {
        place = (place + 1) & m_mask;
    }
    return m_slots[place];
}

uint32_t& PDB_IDENTITY_MAP::insert(SLOT& free_slot, const void* address, uint16_t root_index) {
    // At most half full, so that a probe ends soon at a free slot.
    if (2 * (m_used + 1) <= m_slots.size()) {
        ++m_used;
        free_slot = {address, 0, root_index};
        return free_slot.id;
    }
    PDB_ZEROED_TABLE<SLOT> old(2 * m_slots.size());
    std::swap(old, m_slots);
    m_mask = m_slots.size() - 1;
    --m_shift;
    for (const SLOT& slot : old) {
        if (slot.address != nullptr) {
            free_slot_for(slot.address) = slot;
        }
    }
    ++m_used;
    SLOT& slot = free_slot_for(address);
    slot = {address, 0, root_index};
    return slot.id;
}
