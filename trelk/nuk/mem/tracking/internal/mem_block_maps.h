#pragma once

// What is remembered about each live block. The maps are concurrent and live in a pool of their own pages, so that
// they do not pass through the allocator that they watch.

#include <cstdint>
#include <optional>

struct MEM_ADDRESS_TRACKER;

struct MEM_BLOCK_ORIGIN {
    MEM_ADDRESS_TRACKER* call_site = nullptr;
    std::uint32_t thread_id = 0;
};

struct MEM_BLOCK_BIN {
    std::uint32_t bin_id = 0;
    std::uint32_t tag_id = 0;
};

// The maps are made at first use, which loads a library and so must not be left to a hook.
// Throw std::runtime_error when there is no pool to be had.
void mem_prepare_origin_map();
void mem_prepare_bin_map();

void mem_remember_origin(const void* block, MEM_BLOCK_ORIGIN origin);
std::optional<MEM_BLOCK_ORIGIN> mem_find_origin(const void* block);
std::optional<MEM_BLOCK_ORIGIN> mem_take_origin(const void* block);

// No other thread may be using the origins.
void mem_clear_origins();

void mem_remember_bin(const void* block, MEM_BLOCK_BIN bin);
std::optional<MEM_BLOCK_BIN> mem_take_bin(const void* block);
