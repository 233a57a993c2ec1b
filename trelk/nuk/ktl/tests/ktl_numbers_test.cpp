#include <gtest/gtest.h>

#include <cmath>
#include "testing/child_process.h"
#include "testing/internal_error.h"

#include "trelk/nuk/ktl/ktl_bloom_filter.h"
#include "trelk/nuk/ktl/ktl_enum_base.h"
#include "trelk/nuk/ktl/ktl_hash_helper.h"
#include "trelk/nuk/ktl/ktl_hash_lite.h"

namespace {

constexpr unsigned LAST_PRIME = 4294967291;

TEST(KtlHashSizes, AreAllPrime) {
    std::vector<std::string> command = {"factor"};
    std::string expected;
    for (unsigned size = 0; size != LAST_PRIME;) {
        size = ktl_hash_lite_get_next_prime(size);
        command.push_back(std::to_string(size));
        expected += command.back() + ": " + command.back() + "\n";
    }
    EXPECT_EQ(command.size(), 1U + 113U);
    EXPECT_EQ(brenvox_testing::output_of(command), expected);
}

TEST(KtlHashSizes, OnlyTheLiteFunctionsAlwaysGrow) {
    EXPECT_EQ(ktl_hash_lite_25_percent_increase_size(13), 17U);
    EXPECT_EQ(ktl_hash_lite_50_percent_increase_size(13), 23U);
    EXPECT_EQ(ktl_hash_50_percent_increase_size(13), 13U);
    EXPECT_EQ(ktl_hash_50_percent_increase_size(14), 23U);
    EXPECT_EQ(ktl_hash_50_percent_increase_size(LAST_PRIME), LAST_PRIME);
    EXPECT_INTERNAL_ERROR(ktl_hash_lite_get_next_prime(~0U), "rval != 0");
    EXPECT_INTERNAL_ERROR(ktl_hash_50_percent_increase_size(LAST_PRIME + 1), "rval != 0");
}

TEST(KtlBloomFilter, Formulas) {
    EXPECT_EQ(KTL::bloom_filter_optimal_storage_size_and_hash_count(1000, 0.01), std::tuple(size_t{9586}, 6));
    EXPECT_EQ(KTL::bloom_filter_optimal_hash_count(9586, 1000), 7U);
    EXPECT_NEAR(KTL::bloom_filter_false_positive_rate(9'586'000'000, 7, 1'000'000'000), 0.01, 0.0001);
    EXPECT_INTERNAL_ERROR(KTL::bloom_filter_optimal_storage_size_and_hash_count(1, 1.0), "should be less than 1.0");
    EXPECT_INTERNAL_ERROR(KTL::bloom_filter_optimal_storage_size_and_hash_count(1000, std::nan("")),
                          "Target false positive rate should be");
    for (const double rate : {0.0, -0.5}) {
        EXPECT_INTERNAL_ERROR(KTL::bloom_filter_optimal_storage_size_and_hash_count(1000, rate),
                              "should be greater than 0.0");
    }
    EXPECT_EQ(KTL::bloom_filter_optimal_storage_size_and_hash_count(1, 1e-300), std::tuple(size_t{1438}, 996));
    EXPECT_INTERNAL_ERROR(KTL::bloom_filter_optimal_storage_size_and_hash_count(size_t{1} << 60, 1e-300),
                          "more bits than");

    KTL::DETAIL::LCG_MOD64_HASH_GENERATOR next_index{0, 100};
    EXPECT_EQ(next_index(), 83U);
    EXPECT_EQ(next_index(), 94U);
}

TEST(KtlEnumBase, IncrementsAndComparesLikeAnInteger) {
    KTL_ENUM_BASE value(5);
    EXPECT_TRUE(5 == value++);
    EXPECT_TRUE(++value == KTL_ENUM_BASE(7));
    EXPECT_TRUE(6 != value);
}

}  // namespace
