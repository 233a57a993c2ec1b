// The system calls of the database that no lower library offers. Paths are path texts; failure sets errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "trelk/nuk/osi/osi_descriptor.h"

// Fills the buffer unless the file ends first, and returns the count.
std::optional<size_t> pdb_read_at(const OSI_DESCRIPTOR& file, uint64_t position, std::span<std::byte> buffer);
bool pdb_seek(const OSI_DESCRIPTOR& file, uint64_t position);
bool pdb_sync(const OSI_DESCRIPTOR& file);
// The descriptor is gone afterwards, whatever the result.
bool pdb_close(OSI_DESCRIPTOR& file);

// Makes a rename durable, where the file system can.
void pdb_sync_directory(const std::string& directory);

// Both are false for what does not exist.
bool pdb_is_unsearchable(const std::string& directory);
bool pdb_is_write_protected(const std::string& path);

// Whether the calling thread is about to run out of stack.
bool pdb_stack_is_low();
