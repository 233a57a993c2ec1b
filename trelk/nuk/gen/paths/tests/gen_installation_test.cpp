#include "trelk/nuk/gen/paths/gen_installation.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>

#include "testing/files.h"
#include "testing/saved_environment.h"
#include "trelk/nuk/gen/paths/gen_window_files.h"

namespace {

using namespace brenvox_testing;

TEST(Installation, DirectoriesLieBelowAndBesideTheRoot) {
    const SAVED_ENVIRONMENT environment;
    const std::filesystem::path root =
        std::filesystem::canonical(staged_file("libnuk_gen.so")).parent_path().parent_path();
    const std::string parent = root.parent_path();
    EXPECT_EQ(gen_get_brenvox_path(), root.string() + '/');
    EXPECT_EQ(gen_get_common_data_fullpath(), root.string() + "/common");
    EXPECT_EQ(gen_get_common_misc_fullpath(), root.string() + "/common/misc/");
    EXPECT_EQ(gen_get_device_unshipped_db_fullpath(), parent + "/not_shipped/devices");
    EXPECT_EQ(gen_get_ip_path(), parent + "/ip/");
    EXPECT_EQ(gen_get_devdata_db_fullpath(), parent + "/devdata");
    setenv("DEVDATA_ROOT", "", 1);
    EXPECT_EQ(gen_get_devdata_db_fullpath(), "");
    EXPECT_EQ(gen_get_library_fullpath("not_loaded"), "");
}

TEST(Installation, WindowFilesLieInTheModuleDirectory) {
    const std::string directory = staged_file("");
    EXPECT_EQ(gen_get_orbish_filename().fullpath(), directory + "Orbish Flow Window.orbw");
    EXPECT_EQ(gen_get_rpw_filename(3).no_extension().fullpath(), directory + "Report_Window_03");
    EXPECT_EQ(gen_get_snapshot_viewer_filename("view.1").fullpath(), directory + "view.1.zsnap");
    // A snapshot's name is one file's, whatever it holds.
    EXPECT_EQ(gen_get_snapshot_viewer_filename("../../v").fullpath(), directory + ".._.._v.zsnap");
    EXPECT_EQ(gen_get_kessel_snapshot_filename("a\\b").no_extension().fullpath(), directory + "a_b");
    EXPECT_EQ(gen_get_dovavo_snapshot_viewer_filename("/etc/x").no_extension().fullpath(), directory + "_etc_x");
    EXPECT_EQ(gen_get_advisor_filename("custom").fullpath(), gen_get_brenvox_path() + "common/advisors/custom.avw");
}

}  // namespace
