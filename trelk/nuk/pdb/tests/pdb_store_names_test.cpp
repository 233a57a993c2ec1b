// What a segment file keeps when it is reached by other names or belongs to another user.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/files.h"
#include "testing/store_faults.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

using namespace brenvox_testing;

TEST(PdbStoreNames, ASegmentKeepsItsNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .file = "a.odb",
        .save =
            [](const std::string& name, const std::string& value) {
                return failure_of([&] {
                           write_to(PDB_ARCHIVE(name.c_str()), [&](PDB_BASE_SEGMENT& segment) { value << segment; });
                       })
                    .empty();
            },
        .read =
            [](const std::string& name) {
                std::string text;
                if (file_exists(name) && failure_of([&] {
                                             read_from(PDB_ARCHIVE(name.c_str()),
                                                       [&](PDB_BASE_SEGMENT& segment) { text << segment; });
                                         }).empty()) {
                    return text;
                }
                return std::string();
            },
        .saves_at_once = 5,
        .leaves_refused_work_file = true,
    });
    std::printf("%s\n", figures.summary("segment names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

// A link whose end lies below missing directories leads to where the segment goes; the directories are made, as
// for a name without links, and the link stays. A chain that never ends fails and leaves its links alone.
TEST(PdbStoreNames, ALinkToAnUnreachableEndMakesItsDirectoriesOrFails) {
    ASSERT_EQ(symlink("missing/deeper/x.odb", "m"), 0);
    ASSERT_EQ(symlink("loop", "loop"), 0);
    ASSERT_EQ(symlink("q", "p"), 0);
    ASSERT_EQ(symlink("p", "q"), 0);
    const auto save = [](const char* name) {
        return failure_of(
            [&] { write_to(PDB_ARCHIVE(name), [](PDB_BASE_SEGMENT& segment) { std::string("kept") << segment; }); });
    };
    EXPECT_EQ(save("m"), "");
    std::string text;
    read_from(PDB_ARCHIVE("missing/deeper/x.odb"), [&](PDB_BASE_SEGMENT& segment) { text << segment; });
    EXPECT_EQ(text, "kept");
    for (const char* name : {"m", "loop", "p", "q"}) {
        struct stat status {};
        ASSERT_EQ(lstat(name, &status), 0) << name;
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << name;
    }
    for (const char* name : {"loop", "p"}) {
        EXPECT_NE(save(name).find("Too many levels of symbolic links"), std::string::npos)
            << name << ": " << save(name);
    }
}

}  // namespace
