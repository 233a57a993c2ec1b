// What a segment file keeps when it is reached by other names or belongs to another user.

#include <gtest/gtest.h>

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

}  // namespace
