#include "trelk/nuk/gen/paths/gen_path.h"

#include <gmock/gmock.h>
#include <cstdio>
#include <cstdlib>

#include "testing/files.h"
#include "testing/fresh_process.h"
#include "testing/internal_error.h"
#include "testing/saved_environment.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/gen/paths/gen_project.h"

namespace {

using namespace brenvox_testing;
using testing::ElementsAre;
using testing::Pair;

class FileSearch : public testing::Test {
protected:
    FileSearch() { gen_set_project_dir_path(m_root / "pro;ject"); }
    // What a cached search found lies in this test's directory.
    ~FileSearch() override { gen_destroy_find_file_cache(); }

    std::string make(const std::string& name) {
        write_file(m_root / name, "");
        return m_root / name;
    }

    SCRATCH_DIRECTORY m_root;

private:
    SAVED_ENVIRONMENT m_environment;
};

// The environment's list is read at the first search of the process.
TEST_F(FileSearch, WalksTheListsInOrder) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    gen_set_db_dir_path(m_root / "db");
    gen_set_project_library_paths(m_root / "lib1;" + (m_root / "lib2"));
    gen_set_user_library_paths(m_root / "user");
    setenv("BRENVOX_LIBRARY_PATHS", (m_root / "env").c_str(), 1);
    gen_get_default_lib_fio_paths()->emplace_back(m_root / "default/");
    EXPECT_EQ(gen_find_file("sub/a.v").fullpath(), "");
    setenv("BRENVOX_LIBRARY_PATHS", "/changed/too/late", 1);

    for (const std::string place : {"default", "pro;ject/kalvoids", "env", "user", "lib2", "lib1", "db", "pro;ject"}) {
        const std::string file = make(place + "/sub/a.v");
        EXPECT_EQ(gen_find_file("sub/a.v").fullpath(), file);
    }
    EXPECT_EQ(gen_find_file(m_root / "env/sub/a.v").fullpath(), m_root / "env/sub/a.v");
    EXPECT_EQ(gen_find_file("/sub/a.v").fullpath(), "");
    EXPECT_EQ(gen_find_file(std::string(2000, 'x')).fullpath(), "");
}

TEST_F(FileSearch, CacheRemembersThatNothingWasFound) {
    EXPECT_EQ(gen_find_file_cache_assisted("late.v").fullpath(), "");
    const std::string file = make("pro;ject/late.v");
    EXPECT_EQ(gen_find_file_cache_assisted("late.v").fullpath(), "");
    gen_destroy_find_file_cache();
    EXPECT_EQ(gen_find_file_cache_assisted("late.v").fullpath(), file);
}

TEST_F(FileSearch, IncludeFilesAreAlsoFoundBesideTheIncludingFile) {
    const std::string including = make("rtl/src/top.v");
    const std::string neighbour = make("rtl/defs.vh");
    const std::string in_project = make("pro;ject/own.vh");
    std::string found, as_named;
    EXPECT_TRUE(gen_find_include_file("../defs.vh", including.c_str(), "x/src/top.v", &found, &as_named));
    EXPECT_EQ(found, neighbour);
    EXPECT_EQ(as_named, "x/defs.vh");
    EXPECT_TRUE(gen_find_include_file("own.vh", including.c_str(), "x/src/top.v", &found, &as_named));
    EXPECT_EQ(found, in_project);
    EXPECT_EQ(as_named, "");
    EXPECT_FALSE(gen_find_include_file("none.vh", including.c_str(), nullptr, &found, nullptr));
    EXPECT_EQ(found, "");
}

TEST_F(FileSearch, SearchPathYieldsRegularFilesOnly) {
    write_file("tool", "");
    make("a/tool/inside");
    const std::string tool = make("b/tool");
    setenv("PATH", (":/" + std::string(2000, 'x') + ':' + (m_root / "a::") + (m_root / "b")).c_str(), 1);
    EXPECT_EQ(gen_find_in_path("tool"), tool);
    unsetenv("PATH");
    EXPECT_EQ(gen_find_in_path("tool"), "");
}

TEST_F(FileSearch, OnlyPathsBelowTheProjectBecomeRelative) {
    make("pro;ject/src/top.v");
    const auto relative = [](const std::string& path) {
        return gen_get_relative_path_if_starts_with_project_dir(path.c_str());
    };
    EXPECT_EQ(relative(m_root / "pro;ject/src/new.v"), "src/new.v");
    EXPECT_EQ(relative("./src/top.v"), "src/top.v");
    for (const std::string& outside : {m_root / "PRO;JECT/a.v", m_root / "pro;jects/a.v", std::string("./missing.v")}) {
        EXPECT_EQ(relative(outside), outside);
    }
    EXPECT_INTERNAL_ERROR(gen_get_relative_path_if_starts_with_project_dir(nullptr), "path != NULL");
}

TEST_F(FileSearch, FindsTheFirstSourceOfEachLanguage) {
    gen_set_project_library_paths(m_root / "lib1;" + (m_root / "lib2"));
    for (const char* passed_over : {"lib1/top.v", "lib1/top.txt", "lib1/top.old.sv", "lib1/TOP.sv", "lib2/top.vhd"}) {
        make(passed_over);
    }
    GEN_SOURCE_FILES files;
    EXPECT_FALSE(gen_get_source_files("other", &files, ""));
    const auto expected = ElementsAre(Pair(GEN_PATHS_PROJECT_DIRECTORY, make("pro;ject/top.V")),
                                      Pair(GEN_PATHS_PROJECT_LIBRARIES, make("lib1/top.vhd")),
                                      Pair(GEN_PATHS_PROJECT_LIBRARIES, make("lib1/top.cpp")),
                                      Pair(GEN_PATHS_PROJECT_LIBRARIES, make("lib2/top.edf")));
    EXPECT_TRUE(gen_get_source_files("top", &files, ""));
    EXPECT_THAT(files, expected);
    EXPECT_INTERNAL_ERROR(gen_get_source_files("top", &files, nullptr), "family_name != 0");
}

// Until the first set there is no list at all, and nothing can take it away again.
TEST(LibraryPaths, AppendAndRemoveKeepTextAndListTogether) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    gen_remove_project_library_paths("/a");
    EXPECT_EQ(gen_project_lib_fio_paths(), nullptr);
    gen_append_project_library_paths("/a");
    const std::list<FIO_PATH>* list = gen_project_lib_fio_paths();
    gen_append_project_library_paths("/a/;/A;/b;/b");
    EXPECT_EQ(gen_get_project_library_paths(), "/a/;/A/;/b/");
    gen_remove_project_library_paths("/a;/c");
    EXPECT_EQ(gen_get_project_library_paths(), "/A/;/b/");
    EXPECT_EQ(list->size(), 2u);
}

TEST(LibraryPaths, NewKalvoidDirectoriesAreRecognised) {
    for (int type = 0; type < GEN_LIB_SIZE; ++type) {
        const std::string file = gen_get_library_path(static_cast<GEN_LIBRARY_TYPE>(type)) + "a.v";
        EXPECT_EQ(gen_path_is_new_mf(file), file.find("/new_kalvoids/") != std::string::npos) << file;
    }
    for (const int type : {-1, GEN_LIB_SIZE}) {
        EXPECT_INTERNAL_ERROR(gen_get_library_path(static_cast<GEN_LIBRARY_TYPE>(type)), "GEN_LIB_SIZE");
    }
}

}  // namespace
