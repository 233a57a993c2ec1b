#include "trelk/nuk/osi/osi_stable_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

// FNV-1a as Python computes it over the given units, printed in hex.
std::string judged(const std::string& units_expression) {
    return output_of({"python3", "-c", R"(
import sys
hash = 0xcbf29ce484222325
for unit in eval(sys.argv[1]):
    hash = (hash ^ unit) * 0x100000001b3 % 2**64
print('%x' % hash, end='')
)",
                      units_expression});
}

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(StableHash, IsFowlerNollVoOverUnsignedUnits) {
    static_assert(osi_stable_hash("") == 0xcbf29ce484222325);
    EXPECT_EQ(hex(osi_stable_hash("a")), judged("b'a'"));
    EXPECT_EQ(hex(osi_stable_hash("caf\xC3\xA9\xFF")), judged(R"(b'caf\xc3\xa9\xff')"));
    EXPECT_EQ(hex(osi_stable_hash(std::u16string_view(u"\u20AC\xFFFF"))), judged("[0x20AC, 0xFFFF]"));
}

}  // namespace
