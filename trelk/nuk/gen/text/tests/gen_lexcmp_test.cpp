#include "trelk/nuk/gen/text/gen_lexcmp.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iomanip>
#include <sstream>

#include "testing/child_process.h"
#include "testing/files.h"

namespace {

using namespace brenvox_testing;

int sign(int order) {
    return std::clamp(order, -1, 1);
}

TEST(Lexcmp, AgreesWithAModelOnUnboundedIntegers) {
    std::istringstream cases(output_of({"python3", source_file("trelk/nuk/gen/text/tests/lexcmp_model.py")}));
    std::string a, b;
    int count = 0;
    for (int plain, folded, with_sign; cases >> std::quoted(a) >> std::quoted(b) >> plain >> folded >> with_sign;
         ++count) {
        ASSERT_EQ(sign(gen_lexcmp(a, b)), plain) << a << " " << b;
        ASSERT_EQ(sign(gen_ilexcmp(a, b)), folded) << a << " " << b;
        ASSERT_EQ(sign(gen_signed_lexcmp(a, b)), with_sign) << a << " " << b;
    }
    EXPECT_EQ(count, 20000);
}

TEST(Lexcmp, HandlesNullLengthsAndHighBytes) {
    EXPECT_EQ(gen_lexcmp(nullptr, "xy"), -2);
    EXPECT_EQ(gen_ilexcmp("", nullptr), 0);
    EXPECT_EQ(gen_lexcmp("f19", 2, "f12", 2), 0);
    EXPECT_LT(gen_lexcmp("\xE9", "a"), 0);
    EXPECT_GT(gen_signed_lexcmp("f3000000000", "f1"), 0);
}

}  // namespace
