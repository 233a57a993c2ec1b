#include "trelk/nuk/ktl/ktl_string_chunk.h"

#include <algorithm>
#include <cstring>
#include <iterator>

bool KTL_STRING_CHUNK::can_fit(const char* text) const {
    return room() > std::strlen(text);
}

const char* KTL_STRING_CHUNK::write(const char* text, size_t length) {
    if (length == 0 || room() < length) {
        return nullptr;
    }
    // The unused part of the block is still zero, which terminates the copy.
    char* const copy = m_block.data() + m_used;
    std::copy_n(text, strnlen(text, length - 1), copy);
    m_used += length;
    return copy;
}

KTL_STRING_CHUNK_MGR::KTL_STRING_CHUNK_MGR() {
    m_chunks.emplace_front(STANDARD_CHUNK_SIZE);
}

const char* KTL_STRING_CHUNK_MGR::write(const char* text) {
    const size_t length = std::strlen(text) + 1;
    if (const char* copy = m_chunks.front().write(text, length)) {
        return copy;
    }
    if (KTL_STRING_CHUNK* older = find_older_chunk(length)) {
        return older->write(text, length);
    }
    m_older_room_limit = std::max(m_older_room_limit, m_chunks.front().room());
    return m_chunks.emplace_front(std::max(length, STANDARD_CHUNK_SIZE)).write(text, length);
}

KTL_STRING_CHUNK* KTL_STRING_CHUNK_MGR::find_older_chunk(size_t length) {
    if (length > m_older_room_limit) {
        return nullptr;
    }
    size_t largest_room = 0;
    for (auto chunk = std::next(m_chunks.begin()); chunk != m_chunks.end(); ++chunk) {
        if (chunk->room() >= length) {
            return &*chunk;
        }
        largest_room = std::max(largest_room, chunk->room());
    }
    m_older_room_limit = largest_room;
    return nullptr;
}
