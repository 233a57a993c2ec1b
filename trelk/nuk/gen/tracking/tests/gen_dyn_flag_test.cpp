#include "trelk/nuk/gen/tracking/gen_dyn_flag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "testing/files.h"
#include "testing/internal_error.h"

namespace {

struct RECORDING_CLEARER : GEN_DYN_FLAG_CLEARER {
    void clear_flags(const GEN_DYN_FLAG& bits) override { m_calls.push_back(bits); }

    std::vector<GEN_DYN_FLAG> m_calls;
};

class DynFlags : public testing::Test {
protected:
    RECORDING_CLEARER m_clearer;
    GEN_DYN_FLAG_MANAGER m_manager{&m_clearer};
};

TEST_F(DynFlags, TheSelfTestWritesItsReport) {
    GEN_DYN_FLAG::test_myself_out(&m_manager);
    EXPECT_EQ(brenvox_testing::read_file("flag_test.tst"),
              "used=0 dirty= 0 clean=32\n(0x1) f1\n(0x2) f2\n(0x4) f3\n(0x8) f4\n"
              "used=4 dirty= 0 clean=28\n(0x1) f1\n(0x5) f1 | f3\n(0xd) f1 | f3 | f4\n(0xc) f3 | f4\n"
              "(0x9) f1 | f4\n(0x8) f4\n"
              "used=3 dirty= 1 clean=28\n(0x18) f4 | f5\n0\n1\n0\n1\n1\n1\n(0x18) f4 | f5\n(0x8) f4\n");
    EXPECT_THAT(m_manager.get_flag_name(~GEN_DYN_FLAG()),
                testing::StartsWith("(0xffffffff) f1 | DIRTY | f3 | f4 | f5 | BAD_FLAG | "));
    EXPECT_EQ(m_manager.get_flag_name(GEN_DYN_FLAG()), "(0x0) ");
}

TEST_F(DynFlags, FreedBitsAreReusedAfterOneClearingPass) {
    ASSERT_EQ(m_clearer.m_calls.size(), 1u);
    EXPECT_TRUE((~m_clearer.m_calls[0]).test_if_zero());
    for (int slot = 0; slot < 32; ++slot) {
        m_manager.create_flag(std::to_string(slot).c_str());
    }
    EXPECT_INTERNAL_ERROR(m_manager.create_flag("x"), "too many flags, can't create 'x'");

    m_manager.destroy_flag(m_manager.get_named_flag("5"));
    m_manager.destroy_flag(m_manager.get_named_flag("9"));
    EXPECT_EQ(m_manager.get_flag_name(m_manager.create_flag("x")), "(0x200) x");
    EXPECT_EQ(m_manager.get_flag_name(m_manager.create_flag("31")), "(0x20) 31");
    EXPECT_EQ(m_manager.get_flag_name(m_manager.get_named_flag("31")), "(0x80000000) 31");
    ASSERT_EQ(m_clearer.m_calls.size(), 2u);
    EXPECT_EQ(m_manager.get_flag_name(m_clearer.m_calls[1]), "(0x220) 31 | x");
}

TEST_F(DynFlags, MisuseIsAnInternalError) {
    const GEN_DYN_FLAG a = m_manager.create_flag("a");
    GEN_DYN_FLAG both = m_manager.create_flag("b");
    both |= a;
    m_manager.destroy_flag(GEN_DYN_FLAG());
    m_manager.destroy_flag(a);
    EXPECT_INTERNAL_ERROR(m_manager.create_flag("b"), "flag 'b' (0x2) already exists");
    EXPECT_INTERNAL_ERROR(m_manager.destroy_flag(both), "flag 0x3: not a single bit");
    EXPECT_INTERNAL_ERROR(m_manager.destroy_flag(a), "flag 0x1 not found to delete");
    EXPECT_INTERNAL_ERROR(m_manager.get_named_flag("B"), "couldn't find flag 'B'");
    EXPECT_INTERNAL_ERROR(GEN_DYN_FLAG_MANAGER{nullptr}, "m_clearer != 0");
}

}  // namespace
