#include "trelk/nuk/gen/paths/gen_project.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "testing/files.h"
#include "testing/fresh_process.h"

namespace {

using namespace brenvox_testing;

// These tests start from a process that has no project yet, which no call brings back once one is set.
TEST(Project, DerivesItsDirectories) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    EXPECT_EQ(gen_get_variant_dir_path_string(), "");
    EXPECT_EQ(gen_get_project_kalvoids_dir_path().fullpath(), "");
    gen_set_project_dir_path("/work/x/../proj");
    EXPECT_EQ(gen_get_project_dir_path(), "/work/proj/");
    EXPECT_EQ(gen_get_project_kalvoids_dir_path().fullpath(), "/work/proj/kalvoids/");
    EXPECT_EQ(gen_get_variant_dir_path_string(), "/work/proj/variant/");
    EXPECT_EQ(gen_get_sasic_handoff_directory().fullpath(), "/work/proj/sasic/handoff");
}

TEST(Project, IncrementalDatabaseLiesBesideTheDatabase) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    EXPECT_FALSE(gen_check_db_dir_path());
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"/p/db/", "/p/staged_db/"},
                                                         {"/p/db", "/p/staged_db/"},
                                                         {"/p/a_db/", "/p/a_staged_db/"},
                                                         {"/p/compiled/", "/p/staged_db/"},
                                                         {"x", "staged_db/"},
                                                         {"/", "/staged_db/"}};
    for (const auto& [database, expected] : cases) {
        gen_set_db_dir_path(database);
        EXPECT_EQ(gen_get_incr_db_dir_path_string(), expected) << database;
    }
    EXPECT_TRUE(gen_check_db_dir_path());
}

TEST(Project, OutputDirectoryIsCreatedOrFallsBackToTheProject) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    const std::string here = std::filesystem::current_path().string() + '/';
    gen_set_project_output_directory("out/../out/deep");
    EXPECT_EQ(gen_get_project_output_directory(), here + "out/deep/");
    EXPECT_TRUE(file_exists("out/deep"));

    write_file("file", "");
    gen_set_project_output_directory("file");
    EXPECT_EQ(gen_get_project_output_directory(), here);
    gen_set_project_dir_path("/p");
    gen_set_project_output_directory(nullptr);
    EXPECT_STREQ(gen_get_project_output_directory(), "/p/");
}

TEST(Project, AlternativeDatabaseDirectoryLastsUntilCleared) {
    gen_set_db_dir_path("/p/db/");
    std::string directory = "/alt/";
    EXPECT_EQ(gen_generate_pdb_filename("top", "pdb"), "/p/db/top.pdb");
    EXPECT_EQ(gen_generate_pdb_filename("top", "", &directory), "/alt/top");
    EXPECT_EQ(gen_generate_pdb_filename("top", "pdb"), "/alt/top.pdb");
    directory.clear();
    EXPECT_EQ(gen_generate_pdb_filename("top", "", &directory), "/p/db/top");
}

}  // namespace
