#include <gmock/gmock.h>
#include <sys/stat.h>

#include <csignal>
#include <thread>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/pdb/tests/shapes.h"

namespace {

using namespace brenvox_testing;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

void write_text(const char* path, const std::string& text) {
    write_to(PDB_ARCHIVE(path), [&](PDB_BASE_SEGMENT& segment) { text << segment; });
}

std::string read_text(const char* path) {
    std::string text;
    read_from(PDB_ARCHIVE(path), [&](PDB_BASE_SEGMENT& segment) { text << segment; });
    return text;
}

TEST(PdbFiles, AFailedWriteLeavesTheOldFileAndNoOther) {
    write_text("d/e/a.odb", "old");
    EXPECT_THROW(write_to(PDB_ARCHIVE("d/e/a.odb"), [](ODB_SEGMENT&) { throw 1; }), int);
    const CHILD_RESULT limited = run_forked([] {
        const FULL_DISK disk(4096);
        std::fputs(failure_of([] { write_text("d/e/a.odb", std::string(9000, 'x')); }).c_str(), stderr);
    });
    EXPECT_THAT(limited.err, EndsWith("File too large"));
    chmod("d/e/a.odb", S_IRUSR);
    EXPECT_THAT(failure_of([] { write_text("d/e/a.odb", "new"); }), StartsWith("15|"));
    EXPECT_EQ(read_text("d/e/a.odb"), "old");
    EXPECT_THAT(list_directory("d/e"), ElementsAre("a.odb"));
}

TEST(PdbFiles, AFailingRenameKeepsTheTargetAndTheWorkFile) {
    ASSERT_EQ(mkdir("d", S_IRWXU) + mkdir("d/a.odb", S_IRWXU), 0);
    EXPECT_THAT(failure_of([] { write_text("d/a.odb", "new"); }), EndsWith("Unable to rename temporary workfile"));
    const std::vector<std::string> names = list_directory("d");
    ASSERT_THAT(names, ElementsAre(StartsWith(".brenvox."), "a.odb"));
    EXPECT_EQ(read_text(("d/" + names[0]).c_str()), "new");
}

TEST(PdbFiles, NamesTheFailure) {
    write_text("a.odb", "text");
    write_file("cut.odb", read_file("a.odb").substr(0, 50));
    mkdir("locked", S_IRUSR | S_IXUSR);
    EXPECT_THAT(failure_of([] { read_text("none.odb"); }), StartsWith("3|/"));
    EXPECT_THAT(failure_of([] { read_text("cut.odb"); }), EndsWith("cut.odb|file truncated"));
    EXPECT_THAT(failure_of([] { write_text("locked/a", ""); }), StartsWith("16|"));
    EXPECT_THAT(failure_of([] { write_text("a.odb/b/c", ""); }), StartsWith("19|"));
    for (const size_t length : {1020, 2000}) {
        EXPECT_THAT(failure_of([&] { write_text(std::string(length, 'x').c_str(), ""); }), StartsWith("4|"));
    }
    std::iostream broken(nullptr);
    EXPECT_EQ(failure_of([&] { write_to(PDB_ARCHIVE(&broken), {}); }), "14||");
    EXPECT_EQ(failure_of([&] { read_from(PDB_ARCHIVE(&broken), {}); }), "9||");
    EXPECT_INTERNAL_ERROR(PDB_ARCHIVE(&broken).open("x"), "m_stream == nullptr");

    PDB_ARCHIVE whole("a.odb");
    PDB_ARCHIVE cut("cut.odb");
    EXPECT_TRUE(pdb_test_headers(whole));
    EXPECT_FALSE(pdb_test_headers(cut));
    EXPECT_EQ(ODB_SEGMENT::filename(whole, ".x"), "a.odb.x.odb");
}

TEST(PdbFiles, ReadersNeverSeeHalfAFile) {
    const std::string texts[] = {std::string(1 << 20, 'a'), std::string(2 << 20, 'b')};
    const auto write_both = [&] {
        write_text("a.odb", texts[0]);
        write_text("a.odb", texts[1]);
    };
    write_both();
    for (int round = 0; round < 4; ++round) {
        const CHILD_PROCESS killed_writer([&] {
            while (true) {
                write_both();
            }
        });
        const std::jthread writer(write_both);
        for (int reads = 0; reads < 10; ++reads) {
            const std::string text = read_text("a.odb");
            EXPECT_TRUE(text == texts[0] || text == texts[1]);
        }
    }
}

TEST(PdbFiles, OneStreamCanBeReadWhileAnotherIsWritten) {
    const std::string file = DRAWING().write();
    CHUNKS chunks;
    write_segment([&](ODB_SEGMENT&) { EXPECT_NE(read_drawing(file, chunks), nullptr); });
}

TEST(PdbFiles, SyncsBeforeTheRenameAndReportsOnRequest) {
    const CHILD_RESULT result =
        run_child({"strace", "-e", "trace=fsync,/rename", staged_file("pdb_probe")},
                  {.environment = {{"BRENVOX_INI_VARS", "pdb_enable_reporting=on;pdb_enable_profiler=on"},
                                   {"LSAN_OPTIONS", "detect_leaks=0"}}});
    EXPECT_THAT(result.err, ContainsRegex("fsync.*rename.*fsync"));
    EXPECT_THAT(result.out, ContainsRegex("READ: /.*/a.odb\n"));
    EXPECT_THAT(output_of({"python3", "-m", "json.tool", "a.odb.write.profile"}), HasSubstr("\"Finalisation\""));
}

TEST(PdbFiles, DescribesAFileInText) {
    const brenvox_testing::SCOPED_SETTINGS restored{"PDB_ASCII_DUMP"};
    cfg_set_on("PDB_ASCII_DUMP");
    std::vector<LAYER> layers(2);
    layers[1].number = 255;
    LAYER* shared = layers.data();
    write_to(PDB_ARCHIVE("a"),
             [&](ODB_SEGMENT& segment) {
                 PDB_FIELD(segment, layers);
                 PDB_FIELD(segment, shared);
                 pdb_base(segment).xfr(1.5F);
             },
             {CLW_LZ4_COMPRESSION, 1});
    EXPECT_THAT(read_file("a.dmp"), HasSubstr("    000000FF layers.val[1].number\n"));
    EXPECT_THAT(read_file("a.dmp"), HasSubstr("        +4 shared\n    1.5000000E+00           shared\n"));

    const CHILD_RESULT result = run_forked([] {
        pdb_dump_headers("a", true);
        std::fflush(stdout);
    });
    EXPECT_THAT(result.out,
                HasSubstr("algorithm: lz4\nCompression level: 1\nCompression chunk size: 64\nNumber of classes = 1\n"));
    EXPECT_THAT(result.out, EndsWith("      1   00000001          1         1         16  LAYER\n"));
}

struct RECORD : PDB_THUNK_INFO {
    explicit RECORD(const std::type_info& type)
        : PDB_THUNK_INFO(this, 0, {}, {}, {}, {}, {}, {}, {}, {}, false, false, type, 8, "", "", 0) {}
};

TEST(PdbRegistry, NamesDoNotDependOnTheCompilerAndIdentifiersAreReused) {
    EXPECT_STREQ(RECORD(typeid(std::vector<SHAPE*>)).m_name, "std::vector<SHAPE*,std::allocator<SHAPE*>>");
    EXPECT_STREQ(RECORD(typeid(std::pair<std::string, std::string>)).m_name, "std::pair<std::string,std::string>");
    EXPECT_STREQ(RECORD(typeid(std::array<uint64_t, 3>)).m_name, "std::array<unsigned __int64,3>");
    EXPECT_STREQ(RECORD(typeid(std::pair<long long, long double>)).m_name, "std::pair<__int64,long double>");
    const uint32_t freed = RECORD(typeid(int)).m_class_id;
    EXPECT_EQ(RECORD(typeid(char)).m_class_id, freed);
    EXPECT_INTERNAL_ERROR(SHAPE::s_thunk.allocate(nullptr), "Class was declared abstract, but it is not.");
}

// The classes withdraw from the registry as the process ends, and must not wait for a segment that never closes.
TEST(PdbRegistry, AProcessCanExitWhileItWritesASegment) {
    const CHILD_RESULT result = run_forked(
        [] {
            write_to(PDB_ARCHIVE("a.odb"), [](PDB_BASE_SEGMENT& segment) {
                std::string("half") << segment;
                std::exit(3);
            });
        },
        {.time_limit = std::chrono::seconds(10)});
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 3) << result.err;
}

TEST(PdbRegistry, LibrariesShareAClassAndUnloadInEitherOrder) {
    write_file("copy.so", read_file(staged_file("libpdb_test_module.so")));
    EXPECT_EQ(output_of({staged_file("pdb_probe"), "share", staged_file("libpdb_test_module.so"), "./copy.so"}),
              "std::string 1 alone\nstd::string 1 shared\nstd::string 1 shared\nstd::string 1 alone\n");
}

// A class that two libraries compile and export: each library keeps a record of its own, and either library reads
// what the other wrote, whichever of them goes first.
TEST(PdbRegistry, LibrariesThatExportOneClassShareItWhereverTheyAreLoadedFrom) {
    const std::string exchange = "a: 2 records, b: 2 records, one id\na wrote 7, b read 7\nb wrote 9, a read 9\n";
    EXPECT_EQ(output_of({staged_file("pdb_gauge_probe")}), exchange);
    EXPECT_EQ(output_of({staged_file("pdb_probe"), "gauges", staged_file("libpdb_gauge_a.so"),
                         staged_file("libpdb_gauge_b.so")}),
              exchange + "b stays, wrote 11, read 11\n" + exchange + "a stays, wrote 11, read 11\n" +
                  "a again: 1 records, read 9\n");
}

// The program's own classes are withdrawn first as it ends, and must not wait for a thread that is still writing.
TEST(PdbRegistry, AProgramEndsWhileAnotherThreadWrites) {
    for (const auto& [mode, exit_code] :
         {std::pair("return-while-writing", 0), {"return-while-busy", 0}, {"exit-while-writing", 4}}) {
        const CHILD_RESULT result =
            run_child({staged_file("pdb_probe"), mode}, {.time_limit = std::chrono::seconds(20)});
        EXPECT_FALSE(result.timed_out) << mode;
        EXPECT_EQ(result.exit_code, exit_code) << mode << " " << result.err;
    }
}

}  // namespace
