#include "trelk/nuk/mem/mem_address_space.h"

#include <sys/mman.h>

bool mem_reserve_addresses(std::size_t size) {
    return mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) != MAP_FAILED;
}
