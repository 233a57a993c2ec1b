#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Storage for the nodes of one container: taken from the heap in growing blocks, and reused after destroy().
// The owner destroys every node before the pool goes. Not thread-safe.
template <class NODE>
class KTL_NODE_POOL {
public:
    template <class... ARGUMENTS>
    NODE* create(ARGUMENTS&&... arguments) {
        if (!m_free) {
            add_block();
        }
        SLOT* slot = std::exchange(m_free, m_free->next_free);
        return ::new (slot->storage) NODE(std::forward<ARGUMENTS>(arguments)...);
    }

    void destroy(NODE* node) {
        std::destroy_at(node);
        recycle(reinterpret_cast<SLOT*>(node));
    }

    // Returns all storage to the heap. No node may be alive.
    void release() {
        m_blocks = BLOCKS();
        m_free = nullptr;
    }

private:
    union SLOT {
        SLOT* next_free;
        alignas(NODE) std::byte storage[sizeof(NODE)];
    };
    using BLOCKS = std::vector<std::unique_ptr<SLOT[]>>;

    static constexpr std::size_t FIRST_BLOCK_SIZE = 16;
    static constexpr std::size_t MAX_DOUBLINGS = 6;

    void add_block() {
        const std::size_t size = FIRST_BLOCK_SIZE << std::min(m_blocks.size(), MAX_DOUBLINGS);
        SLOT* block = m_blocks.emplace_back(std::make_unique_for_overwrite<SLOT[]>(size)).get();
        for (std::size_t index = size; index-- > 0;) {
            recycle(block + index);
        }
    }

    void recycle(SLOT* slot) { slot->next_free = std::exchange(m_free, slot); }

    BLOCKS m_blocks;
    SLOT* m_free = nullptr;
};
