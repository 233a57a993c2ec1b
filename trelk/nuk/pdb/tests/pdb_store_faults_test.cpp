// What a segment file survives: any single failing step of a write, and a writer killed at any moment.

#include <gtest/gtest.h>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/random_bytes.h"
#include "testing/store_faults.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

using namespace brenvox_testing;

void write_text(const char* path, const std::string& text, CODEC codec = {}) {
    write_to(
        PDB_ARCHIVE(path), [&](PDB_BASE_SEGMENT& segment) { text << segment; }, codec);
}

std::string read_text(const char* path) {
    std::string text;
    read_from(PDB_ARCHIVE(path), [&](PDB_BASE_SEGMENT& segment) { text << segment; });
    return text;
}

bool saved(const std::function<void()>& write) {
    const std::string failure = failure_of(write);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
    }
    return failure.empty();
}

// A body of a few megabytes, so that the buffer is flushed several times during the write.
const std::string OLD = "old";
const std::string NEW = random_bytes(3 << 20, 5);

TEST(PdbStoreFaults, ASegmentSurvivesAFaultAtEveryStep) {
    for_both_kinds_of_work_file([](const std::string& kind) {
        for (const CODEC codec : {CODEC{}, CODEC{CLW_ZSTD_COMPRESSION, 1, 1 << 16}}) {
            SCOPED_TRACE(codec.type);
            const STORE_FIGURES figures = walk_faults({
                .put_old = [] { write_text("d/a.odb", OLD); },
                .save = [&] { return saved([&] { write_text("d/a.odb", NEW, codec); }); },
                .read = [] { return read_file("d/a.odb"); },
                .directory = "d",
            });
            std::printf("%s\n", figures.summary("segment, codec " + std::to_string(codec.type) + kind).c_str());
            EXPECT_EQ(figures.survived, figures.cases);
        }
    });
}

TEST(PdbStoreFaults, AKilledWriterLeavesTheOldOrTheNewSegment) {
    const std::string texts[] = {random_bytes(2 << 20, 1), random_bytes(2 << 20, 2)};
    for_both_kinds_of_work_file([&](const std::string& kind) {
        const STORE_FIGURES figures = kill_saves({
            .put_old = [&] { write_text("d/a.odb", texts[0]); },
            .save = [&](bool next) { write_text("d/a.odb", texts[next ? 1 : 0]); },
            .read = [] { return read_text("d/a.odb"); },
            .directory = "d",
        });
        std::printf("%s\n", figures.summary("segment killed" + kind).c_str());
        EXPECT_EQ(figures.survived, figures.cases);
    });
}

}  // namespace

namespace {

TEST(PdbStoreFaults, AWorkFileGoesEvenWhenItsCloseFails) {
    // A work file without a name goes with its descriptor; one with a name has to be removed.
    for_both_kinds_of_work_file([](const std::string&) {
        write_text("d/a.odb", OLD);
        const std::string old_file = read_file("d/a.odb");
        const CHILD_RESULT result = run_forked([] {
            const FULL_DISK disk(100000);
            // The write fails for want of room; then the close of the abandoned work file fails as well.
            const OSI_FAULT_SCOPE fault(OSI_FAULT_CLOSE, 1, EIO);
            _exit(saved([] { write_text("d/a.odb", NEW); }) ? 1 : 0);
        });
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(read_file("d/a.odb"), old_file);
        EXPECT_EQ(list_directory("d"), std::vector<std::string>{"a.odb"});
    });
}

}  // namespace
