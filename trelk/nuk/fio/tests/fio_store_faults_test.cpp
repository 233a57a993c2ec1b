// What a replaced or copied file survives: any single failing step of the save, and a writer killed at any moment.

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/files.h"
#include "testing/random_bytes.h"
#include "testing/store_faults.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"

namespace {

using namespace brenvox_testing;

const std::string OLD = "old line\n";
const std::string NEW = random_bytes(200000, 7);

bool replace(const std::string& target, const std::string& bytes) {
    FIO_FILE_REPLACEMENT file(target);
    return file.write(bytes.substr(0, bytes.size() / 2)) && file.write(bytes.substr(bytes.size() / 2)) && file.commit();
}

TEST(FioStoreFaults, AReplacementSurvivesAFaultAtEveryStep) {
    for_both_kinds_of_work_file([](const std::string& kind) {
        const STORE_FIGURES figures = walk_faults({
            .put_old = [] { write_file("d/f.txt", OLD); },
            .save = [] { return replace("d/f.txt", NEW); },
            .read = [] { return read_file("d/f.txt"); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("FIO_FILE_REPLACEMENT" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

TEST(FioStoreFaults, ACopyOverAFileSurvivesAFaultAtEveryStep) {
    for_both_kinds_of_work_file([](const std::string& kind) {
        const STORE_FIGURES figures = walk_faults({
            .put_old =
                [] {
                    write_file("d/f.txt", OLD);
                    write_file("source.txt", NEW);
                },
            .save =
                [] { return FIO_FILE_SYSTEM::copy("source.txt", "d/f.txt", /*overwrite=*/true, /*keep_time=*/true); },
            .read = [] { return read_file("d/f.txt"); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("staged copy" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

// A copy that may not overwrite makes its target: a failure leaves none.
TEST(FioStoreFaults, ACopyToANewNameSurvivesAFaultAtEveryStep) {
    for_both_kinds_of_work_file([](const std::string& kind) {
        const STORE_FIGURES figures = walk_faults({
            .put_old =
                [] {
                    std::filesystem::remove("d/f.txt");
                    write_file("d/other.txt", OLD);
                    write_file("source.txt", NEW);
                },
            .save =
                [] { return FIO_FILE_SYSTEM::copy("source.txt", "d/f.txt", /*overwrite=*/false, /*keep_time=*/false); },
            .read = [] { return std::filesystem::exists("d/f.txt") ? read_file("d/f.txt") : "no file"; },
            .directory = "d",
            .created = "f.txt",
        });
        std::printf("%s\n", figures.summary("staged copy to a new name" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

TEST(FioStoreFaults, AKilledReplacementLeavesTheOldOrTheNewFile) {
    const std::string big_old = random_bytes(4 << 20, 1);
    const std::string big_new = random_bytes(4 << 20, 2);
    for_both_kinds_of_work_file([&](const std::string& kind) {
        const STORE_FIGURES figures = kill_saves({
            .put_old = [&] { write_file("d/f.txt", big_old); },
            .save = [&](bool next) { (void)replace("d/f.txt", next ? big_new : big_old); },
            .read = [] { return read_file("d/f.txt"); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("FIO_FILE_REPLACEMENT killed" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

TEST(FioStoreFaults, AReplacementKeepsTheFilesNamesAndOwners) {
    const STORE_FIGURES figures = try_names_and_owners({
        .save = [](const std::string& name, const std::string& value) { return replace(name, value); },
        .read = [](const std::string& name) { return file_exists(name) ? read_file(name) : std::string(); },
    });
    std::printf("%s\n", figures.summary("FIO_FILE_REPLACEMENT names and owners").c_str());
    EXPECT_EQ(figures.survived, figures.cases);
}

}  // namespace
