#include <gmock/gmock.h>

#include "testing/child_process.h"
#include "trelk/nuk/big/big_fraction.h"
#include "trelk/nuk/big/big_frequency.h"
#include "trelk/nuk/mem/mem_chunk_alloc.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

struct VALUES {
    BIG_TIME time;
    BIG_FREQUENCY frequency;
    BIG_FRACTION exact;
    BIG_FRACTION inexact;

    void operator()(ODB_SEGMENT& segment) {
        time << segment;
        frequency << segment;
        exact << segment;
        inexact << segment;
    }
};

TEST(BigPersistence, StoresTheFieldsInOrderAndRefusesAnUnknownUnit) {
    VALUES written{BIG_TIME("1.5 ns", false), BIG_FREQUENCY(1000), BIG_FRACTION(1, 4), BIG_FRACTION(0.1)};
    const std::string file = write_segment(std::ref(written));
    EXPECT_EQ(body_of(file), brenvox_testing::output_of({"python3", "-c", R"(import struct, sys
sys.stdout.buffer.write(struct.pack("<qidqqdqqd", 1500, 3, 1e9, 1, 4, 0.25, 0, 0, 0.1)))"}));

    VALUES read;
    read_segment(file, std::ref(read));
    EXPECT_EQ(write_segment(std::ref(read)), file);
    EXPECT_FALSE(read.inexact.is_fractional());

    for (const int32_t unit : {-1, 15}) {
        EXPECT_EQ(failure_of([&] { read_segment(patched(file, body_start(file) + 8, unit), std::ref(read)); }),
                  "5||Invalid time unit");
    }
}

TEST(BigPersistence, RegistersTheThreeClasses) {
    const auto describe = [](const PDB_THUNK_INFO* record) {
        return std::tuple(std::string(record->m_name), record->m_signature, record->m_size,
                          std::string(record->m_subsystem));
    };
    EXPECT_THAT(describe(BIG_FRACTION::pdb_thunk()), testing::FieldsAre("BIG_FRACTION", 0xa7a44bef, 24, "BIG"));
    EXPECT_THAT(describe(BIG_FREQUENCY::pdb_thunk()), testing::FieldsAre("BIG_FREQUENCY", 0x4d709ad8, 8, "BIG"));
    EXPECT_THAT(describe(BIG_TIME::pdb_thunk()), testing::FieldsAre("BIG_TIME", 0xd16780d1, 16, "BIG"));

    MEM_UTILS_CHUNK_ALLOC chunks;
    EXPECT_EQ(static_cast<uint64_t*>(BIG_TIME::pdb_thunk()->allocate_array(3, &chunks))[-1], 3U);
    EXPECT_EQ(static_cast<BIG_FRACTION*>(BIG_FRACTION::pdb_thunk()->allocate_array(3, &chunks))[2].get_denominator(),
              1);
    chunks.chunk_free_memory();
}

}  // namespace
