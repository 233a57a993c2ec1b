#pragma once

#include <cstddef>
#include <string>

namespace brenvox_testing {

// Bytes that no codec can shrink, the same for the same size and seed on every run.
std::string random_bytes(size_t size, unsigned seed = 0);

}  // namespace brenvox_testing
