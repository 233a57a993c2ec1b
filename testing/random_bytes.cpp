#include "testing/random_bytes.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace brenvox_testing {

std::string random_bytes(size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::string bytes(size + sizeof(uint64_t), '\0');
    for (size_t at = 0; at < size; at += sizeof(uint64_t)) {
        const uint64_t word = random();
        std::memcpy(&bytes[at], &word, sizeof word);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace brenvox_testing
