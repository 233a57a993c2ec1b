#pragma once

#include <cstdint>
#include <vector>

// The ids that a writer has given to objects. The key includes the root class, because an object shares its address
// with its first member. Neighbours in memory fall into neighbouring buckets, which spares the cache.
class PDB_IDENTITY_MAP {
public:
    PDB_IDENTITY_MAP();

    // The object's id, 0 for one that is new. The reference lasts until the next call.
    uint32_t& id_of(const void* address, uint16_t root_index) {
        for (uint32_t link = m_buckets[bucket_of(address)]; link != END; link = m_entries[link].next) {
            ENTRY& entry = m_entries[link];
            if (entry.address == address && entry.root_index == root_index) {
                return entry.id;
            }
        }
        return insert(address, root_index);
    }

private:
    static constexpr uint32_t END = UINT32_MAX;

    struct ENTRY {
        const void* address;
        uint32_t next;
        uint32_t id;
        uint16_t root_index;
    };

    uint32_t bucket_of(const void* address) const {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address) / sizeof(void*)) %
               static_cast<uint32_t>(m_buckets.size());
    }
    uint32_t& insert(const void* address, uint16_t root_index);
    void link(uint32_t place);

    std::vector<uint32_t> m_buckets;
    std::vector<ENTRY> m_entries;
};
