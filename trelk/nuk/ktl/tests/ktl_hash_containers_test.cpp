#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "testing/internal_error.h"
#include "trelk/nuk/ktl/ktl_hash_map_lite.h"
#include "trelk/nuk/ktl/ktl_hash_set_lite.h"

namespace {

using TEXT_SET = KTL_HASH_SET_LITE<std::string>;

void fill(TEXT_SET& set, int count) {
    for (int number = 0; number < count; ++number) {
        set.insert(std::to_string(number));
    }
}

std::set<const std::string*> addresses_in(const TEXT_SET& set) {
    std::set<const std::string*> addresses;
    for (const std::string& element : set) {
        addresses.insert(&element);
    }
    return addresses;
}

TEST(HashContainers, TextBytesHashAsSigned) {
    EXPECT_EQ(KTL_OPS<std::string>::hash("ab"), 97U ^ (97U * 32 + 97U / 4 + 98U));
    EXPECT_EQ(KTL_OPS<std::string>::hash("\xFF"), 0xFFFFFFFFU);
}

TEST(HashContainers, MapAgreesWithTheStandardOne) {
    KTL_HASH_LITE<std::string, int> map;
    std::map<std::string, int> model;
    std::mt19937 random;
    for (int step = 0; step < 20000; ++step) {
        const std::string key = "a key too long to be stored inline " + std::to_string(random() % 2000);
        ASSERT_EQ(map.find(key) != nullptr, model.contains(key));
        if (random() % 3 == 0) {
            ASSERT_EQ(map.erase(key), model.erase(key) == 1);
        } else {
            ASSERT_EQ(++map[key], ++model[key]);
        }
    }
    EXPECT_EQ(map.size(), model.size());
    EXPECT_EQ(decltype(model)(map.begin(), map.end()), model);
}

TEST(HashContainers, GrowsBeyondFourFifthsAndKeepsOrReleasesItsStorage) {
    TEXT_SET set;
    const unsigned initial = ktl_hash_lite_get_next_prime(60);
    fill(set, initial * 4 / 5);
    EXPECT_FALSE(set.insert("0"));
    EXPECT_EQ(set.bucket_count(), initial);
    fill(set, initial * 4 / 5 + 1);
    const unsigned grown = ktl_hash_lite_50_percent_increase_size(initial);
    EXPECT_EQ(set.bucket_count(), grown);

    const auto addresses = addresses_in(set);
    set.clear(KTL_HASH_STORAGE::KEEP);
    EXPECT_EQ(set.begin(), set.end());
    EXPECT_EQ(set.bucket_count(), grown);
    fill(set, addresses.size());
    EXPECT_EQ(addresses_in(set), addresses);

    set.clear(KTL_HASH_STORAGE::RELEASE);
    EXPECT_EQ(set.bucket_count(), initial);
    EXPECT_TRUE(set.insert("0"));
}

TEST(HashContainers, AdvancingAfterGrowthIsAnInternalError) {
    TEXT_SET set;
    fill(set, 2);
    KTL_HASH_SET_LITE_CONST_ITERATOR<std::string> stale = set.begin();
    fill(set, 200);
    EXPECT_INTERNAL_ERROR(++stale, "(m_set != 0) && (m_bucket_cnt == m_set->bucket_count())");

    KTL_HASH_LITE<std::string, int> map;
    KTL_HASH_LITE_ITERATOR<std::string, int> end = map.end();
    EXPECT_INTERNAL_ERROR(++end, "(m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count())");
}

}  // namespace
