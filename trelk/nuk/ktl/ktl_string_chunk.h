#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "trelk/nuk/ktl/ktl_export.h"

// A block of memory that is filled with zero-terminated texts from front to back. A copy has a block of its own.
class KTL_EXPORT KTL_STRING_CHUNK {
public:
    explicit KTL_STRING_CHUNK(size_t size) : m_block(size) {}

    size_t size() const { return m_block.size(); }
    size_t room() const { return size() - m_used; }
    bool can_fit(const char* text) const;

    // Stores `text`, whose `length` counts the terminator, and returns the copy; null when there is no room.
    const char* write(const char* text, size_t length);

    // A link for the chunk's owner; the chunk does not own its successor.
    void set_next(KTL_STRING_CHUNK* next) { m_next = next; }
    KTL_STRING_CHUNK* get_next() const { return m_next; }

private:
    KTL_STRING_CHUNK* m_next = nullptr;
    std::vector<char> m_block;
    size_t m_used = 0;
};

// An append-only arena: many short texts for one allocation. A copy has chunks of its own. One thread at a time.
class KTL_EXPORT KTL_STRING_CHUNK_MGR {
public:
    static constexpr size_t STANDARD_CHUNK_SIZE = 32768;

    KTL_STRING_CHUNK_MGR();
    KTL_STRING_CHUNK_MGR(const KTL_STRING_CHUNK_MGR&) = default;
    KTL_STRING_CHUNK_MGR& operator=(const KTL_STRING_CHUNK_MGR&) = default;

    // Stores a copy of `text` in the newest chunk that has room. The copy stays where it is until the manager is
    // destroyed or assigned to.
    const char* write(const char* text);

private:
    KTL_STRING_CHUNK* find_older_chunk(size_t length);

    std::deque<KTL_STRING_CHUNK> m_chunks;  // newest first
    size_t m_older_room_limit = 0;          // no chunk behind the newest has more room than this
};
