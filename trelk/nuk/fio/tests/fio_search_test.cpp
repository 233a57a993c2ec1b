#include "testing/internal_error.h"
#include "trelk/nuk/fio/fio_directory_iterator.h"
#include "trelk/nuk/fio/fio_find.h"
#include "trelk/nuk/fio/tests/fio_test_support.h"

namespace fio_testing {
namespace {

template <typename ITERATOR>
NAMES walk(const char* directory) {
    NAMES names;
    for (ITERATOR entry(directory), end; entry != end; ++entry) {
        names.push_back(entry->get_filename() + std::string(entry->is_directory() ? " dir" : ""));
    }
    return names;
}

NAMES texts(const std::list<FIO_PATH>& paths) {
    NAMES names;
    for (const FIO_PATH& path : paths) {
        names.push_back(path.fullpath());
    }
    return names;
}

TEST(FioIterator, WalksLikeFind) {
    shell("mkdir -p r/d/e r/empty; touch r/.profile r/d/b r/d/e/c r/z; ln -s .. r/d/up; ln -s none r/dangling");
    const std::string print = R"( \( -xtype d -printf '%p dir\n' -o -print \))";
    EXPECT_EQ(walk<FIO_RECURSIVE_DIRECTORY_ITERATOR>("r"), lines_of(shell("find r -mindepth 1" + print)));
    EXPECT_EQ(walk<FIO_DIRECTORY_ITERATOR>("r/"), lines_of(shell("find r/ -mindepth 1 -maxdepth 1" + print)));
}

TEST(FioIterator, EntriesLeadBackToTheirFiles) {
    write_file("r/..\\..\\d/bad\xff", "");
    FIO_RECURSIVE_DIRECTORY_ITERATOR entry("r");
    ++entry;
    ASSERT_TRUE(entry != FIO_RECURSIVE_DIRECTORY_ITERATOR());
    EXPECT_TRUE(FS::is_regular_file(entry->derive_path().fullpath()));
}

TEST(FioIterator, EndsAndSharesItsPosition) {
    shell("mkdir empty d; touch d/a d/b");
    errno = 0;
    EXPECT_TRUE(FIO_DIRECTORY_ITERATOR("d/a") == FIO_DIRECTORY_ITERATOR());
    EXPECT_EQ(errno, 0);
    EXPECT_TRUE(FIO_DIRECTORY_ITERATOR("empty") == FIO_DIRECTORY_ITERATOR());
    EXPECT_EQ(errno, ENOENT);

    FIO_DIRECTORY_ITERATOR first("d");
    const FIO_DIRECTORY_ITERATOR copy = first;
    const std::string before = copy->get_filename();
    ++first;
    EXPECT_NE(copy->get_filename(), before);
}

TEST(FioFind, BuildsItsDirectoryList) {
    shell("mkdir -p a/y a/x/deep b/z; touch a/file; ln -s .. a/x/up; ln -s self a/self");
    EXPECT_EQ(texts(*FIO_FIND("; a ;; ;b\\;").get_paths()), (NAMES{"a/", "b/"}));
    EXPECT_EQ(texts(*FIO_FIND("a;missing;b", true).get_paths()),
              (NAMES{"a/", "missing/", "b/", "a/x/", "a/x/deep/", "a/x/up/", "a/y/", "b/z/"}));
}

TEST(FioFind, LooksThroughTheDirectoriesInOrder) {
    shell("mkdir -p a b/sub; touch a/one.v b/one.v b/two.v b/sub/one.v b/a:b");
    FIO_FIND finder("missing;a;b");
    EXPECT_EQ(finder.find("two.v"), "b/two.v");
    EXPECT_EQ(finder.find("t*.v"), "b/t*.v");
    EXPECT_EQ(finder.find_first("sub/one.v").fullpath(), "a/one.v");
    EXPECT_EQ(finder.find_first("sub/a:b").fullpath(), "b/a:b");
    EXPECT_EQ(finder.find_first_relative_path("sub/one.v").fullpath(), "b/sub/one.v");
    EXPECT_EQ(finder.find_first_relative_path("/sub/one.v").fullpath(), "a/one.v");
    EXPECT_EQ(finder.find_first(std::string(1024, 'n')).fullpath(), "");

    EXPECT_TRUE(finder.set_directory_for_results_to_become_absolute_to("/base"));
    EXPECT_FALSE(finder.set_directory_for_results_to_become_absolute_to("relative"));
    EXPECT_EQ(finder.find("one.v"), "/base/a/one.v");
    EXPECT_EQ(finder.find_first("two.v").fullpath(), "/base/b/two.v");
    EXPECT_EQ(finder.find_first("none").fullpath(), "");
}

TEST(FioFind, CollectsAllMatches) {
    shell("mkdir a; touch a/top.v a/c:d.v a/top.sv");
    FIO_FIND finder(std::list<FIO_PATH>{"a/", "a/"});
    std::list<FIO_PATH> matches{"earlier"};
    EXPECT_TRUE(finder.find_all("*", {".sv", "v"}, &matches, true));
    EXPECT_EQ(texts(matches), (NAMES{"earlier", "a/top.sv", "a/c:d.v", "a/top.v", "a/top.sv", "a/c:d.v", "a/top.v"}));
    EXPECT_FALSE(finder.find_all("top", {"vhd"}, &matches, false));
    EXPECT_TRUE(matches.empty());
    EXPECT_INTERNAL_ERROR(finder.find_all("top", {"v"}, nullptr), "matches");
}

TEST(FioFind, StepsThroughAPattern) {
    shell("mkdir x; touch x/a.v x/c:d.v x/e.txt");
    FIO_FIND finder("x/*.v");
    EXPECT_EQ(finder.find_next(), "");
    EXPECT_EQ(finder.find_first(), "a.v");
    finder.set_directory_for_results_to_become_absolute_to("/x");
    EXPECT_EQ(finder.find_next(), "/x/c:d.v");
    EXPECT_EQ(finder.find_next(), "");
    EXPECT_EQ(finder.find_close(), 0);
    EXPECT_EQ(finder.find_close(), -1);
}

}  // namespace
}  // namespace fio_testing
