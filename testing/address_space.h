#pragma once

#include <cstdint>

namespace brenvox_testing {

// Lets this process map only `room` more bytes of addresses than it holds now, so that a larger allocation fails as
// it would when memory runs out. There is no way back: call it in a child or a program of its own. Failures throw.
void limit_address_space(uint64_t room);

}  // namespace brenvox_testing
