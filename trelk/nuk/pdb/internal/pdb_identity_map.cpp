#include "trelk/nuk/pdb/internal/pdb_identity_map.h"

#include <utility>

#include "trelk/nuk/ktl/ktl_hash_lite.h"

namespace {

constexpr unsigned FEWEST_BUCKETS = 60;

}  // namespace

PDB_IDENTITY_MAP::PDB_IDENTITY_MAP() : m_buckets(ktl_hash_lite_get_next_prime(FEWEST_BUCKETS), END) {}

uint32_t& PDB_IDENTITY_MAP::insert(const void* address, uint16_t root_index) {
    auto first_unlinked = static_cast<uint32_t>(m_entries.size());
    m_entries.push_back({address, END, 0, root_index});
    if (m_entries.size() > m_buckets.size() * 4 / 5) {
        m_buckets.assign(ktl_hash_lite_50_percent_increase_size(static_cast<unsigned>(m_buckets.size())), END);
        first_unlinked = 0;
    }
    for (uint32_t place = first_unlinked; place < m_entries.size(); ++place) {
        link(place);
    }
    return m_entries.back().id;
}

void PDB_IDENTITY_MAP::link(uint32_t place) {
    m_entries[place].next = std::exchange(m_buckets[bucket_of(m_entries[place].address)], place);
}
