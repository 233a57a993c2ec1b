#include <gtest/gtest.h>

#include "testing/files.h"
#include "trelk/nuk/ver/ver_build.h"
#include "trelk/nuk/ver/ver_patches.h"
#include "trelk/nuk/ver/ver_versions.h"

namespace {

using TEXTS = std::vector<std::string>;

const std::string UNPATCHED = "Version 23.4.0 Build 79 11/22/2023 SC Full Edition";

void install_patches(const std::string& log) {
    brenvox_testing::write_file("brenvox_patch_log.txt", log);
    ver_set_module_path(".");
}

// The list of patches is the process's, read once at its start: a test that installs some empties it again.
class VerPatches : public testing::Test {
protected:
    ~VerPatches() override { ver_read_velk_patch_file(""); }
};
using VerCompatibility = VerPatches;

TEST(VerBuild, TextsWithoutPatches) {
    ver_set_module_path(nullptr);
    ver_set_module_path(".");
    EXPECT_EQ(ver_get_full_version(true), UNPATCHED);
    EXPECT_EQ(ver_get_brief_full_version(), "Version 23.4.0");
    EXPECT_EQ(ver_get_copyright_string(), "Copyright (C) 2023 Orvek. All rights reserved.");
    EXPECT_STREQ(ver_get_install_type_name(VER_INSTALL_TYPE_BASIC), "Basic Edition");
    EXPECT_EQ(ver_get_install_type_name(VER_INSTALL_TYPE_NONE), nullptr);
    EXPECT_EQ(ver_get_install_type_name(static_cast<VER_INSTALL_TYPE_ENUM>(5)), nullptr);
}

TEST_F(VerPatches, UntidyLog) {
    install_patches("01\n\n02;0\n03\r\n01;x;y\n04;");
    EXPECT_EQ(ver_get_velk_patches_list(), (TEXTS{"02", "03\r", "01", "04"}));
    EXPECT_EQ(ver_get_brief_full_version(), "Version 23.4.0 Patches 002,003\r,001,004");
    EXPECT_EQ(ver_get_full_version_for_reports(true),
              "23.4.0 Build 79 11/22/2023 Patches 002,003\r,001,004 SC Full Edition");
    EXPECT_EQ(ver_get_full_version(false), UNPATCHED);
    EXPECT_TRUE(ver_is_db_compatible(UNPATCHED));
}

TEST_F(VerPatches, TheDirectoryIsAPathText) {
    brenvox_testing::write_file("suite/bin64/brenvox_patch_log.txt", "07\n");
    ver_set_module_path("suite\\bin64");
    EXPECT_EQ(ver_get_velk_patches_string(), "007");
}

TEST_F(VerPatches, UnreadableLogEmptiesTheList) {
    for (const char* path : {"missing.txt", "."}) {
        install_patches("01\n");
        EXPECT_FALSE(ver_read_velk_patch_file(path)) << path;
        EXPECT_EQ(ver_get_service_pack_with_velk(), "");
    }
}

TEST_F(VerCompatibility, NeedsTheSameVersionAndBuild) {
    EXPECT_TRUE(ver_is_db_compatible(UNPATCHED));
    EXPECT_TRUE(ver_is_db_compatible("Build 790, then Version 23.4 Build 79"));
    for (const char* other : {"", "Version 23.4.0 Build 78", "Version 23.4.0 Build 790", "Version 23.41 Build 79"}) {
        EXPECT_FALSE(ver_is_db_compatible(other)) << other;
    }
}

TEST_F(VerCompatibility, NeedsTheSamePatchesWhenOneChangesTheDatabase) {
    install_patches("01;1\n02;/\n");
    EXPECT_FALSE(ver_is_db_compatible(UNPATCHED));
    EXPECT_TRUE(ver_is_db_compatible(ver_get_full_version(true)));
}

TEST(VerVersions, NumberedReleasesAreOrderedAndSurviveTheIndex) {
    const TEXTS& all = ver_get_all_versions();
    ASSERT_EQ(all.size(), 62u);
    EXPECT_EQ(all.back(), "1999.05");
    for (size_t position = 0; position < 44; ++position) {
        const int offset = ver_get_version_offset(all[position]);
        EXPECT_EQ(offset, 43 - static_cast<int>(position));
        EXPECT_EQ(ver_get_version_offset_from_version_index(offset << 24 | 0xFFFFFF), offset);
        EXPECT_TRUE(ver_is_later(all[position], all[position + 1])) << all[position];
        EXPECT_FALSE(ver_is_later(all[position + 1], all[position])) << all[position];
    }
    EXPECT_EQ(ver_get_version_offset("4.0"), -1);
    EXPECT_EQ(ver_get_current_version_index_number(), 0x2B004F00);
    EXPECT_EQ(ver_get_build_number_from_version_index(0x2BABCD07), 0xABCD);
}

TEST(VerVersions, Split) {
    EXPECT_EQ(ver_split(".1..2.", "."), (TEXTS{"", "1", "", "2"}));
    EXPECT_EQ(ver_split("a::b", "::"), (TEXTS{"a", "b"}));
    EXPECT_EQ(ver_split("1.2", ""), TEXTS{"1.2"});
    EXPECT_EQ(ver_split("", "."), TEXTS{});
}

TEST(VerVersions, ComparisonsIgnoreExtraComponents) {
    EXPECT_TRUE(ver_compare_versions("23.4", "23.4.1"));
    EXPECT_FALSE(ver_compare_versions("23.4", "23.04"));
    EXPECT_FALSE(ver_is_later("15.1.3", "15.1"));
    EXPECT_TRUE(ver_is_later("15.01.3", "15.1.2"));
}

TEST(VerVersions, Validity) {
    for (const char* valid : {"", "23.4.0std", "1..2", "23."}) {
        EXPECT_TRUE(ver_is_valid_version(valid)) << valid;
    }
    for (const char* invalid : {"23.x", "2a.4", "-1"}) {
        EXPECT_FALSE(ver_is_valid_version(invalid)) << invalid;
    }
}

}  // namespace
