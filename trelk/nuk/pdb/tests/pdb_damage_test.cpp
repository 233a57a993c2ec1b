#include <gmock/gmock.h>

#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/pdb/pdb_test_hooks.h"
#include "trelk/nuk/pdb/tests/shapes.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::string failure_reading(const std::string& file) {
    CHUNKS chunks;
    return failure_of([&] { read_drawing(file, chunks); });
}

TEST(PdbDamage, NoCutAndNoChangedByteEndsTheProcess) {
    for (const CODEC& codec : CODECS) {
        const std::string file = DRAWING().write(codec);
        for (size_t place = 0; place < file.size(); ++place) {
            EXPECT_NE(failure_reading(file.substr(0, place)), "") << codec.type << " " << place;
            for (const int flipped : {0x01, 0x04, 0xff}) {
                failure_reading(patched<char>(file, place, file[place] ^ flipped));
            }
        }
    }
}

TEST(PdbDamage, SaysWhatIsWrong) {
    const std::string file = DRAWING().write();
    const std::string blocks = DRAWING().write({CLW_LZ4_COMPRESSION, 1});
    const size_t body = body_start(file);
    const std::string resigned = patched(file, file.find("SQUARE") - 16, 0xffffffff);
    const std::pair<std::string, std::string> cases[] = {
        {patched<int16_t>(file, 4, 0x1bad), "5||Truncated file"},
        {patched<int16_t>(file, 4, 1), "5||Bad header ID"},
        {patched(file, 0, 24), "6||Version "},
        {resigned, "24|4026531845|-1"},
        {patched(resigned, 20, 'X'), "6||Xersion "},
        {patched(file, file.find("SQUARE"), 'Z'), "Unrecognized class: 'ZQUARE'"},
        {patched(file, body, 4), "5||Invalid pointer."},   // an abstract class
        {patched(file, body, 16), "5||Invalid pointer."},  // another hierarchy
        {patched(file, body, 20), "5||class_id <= m_number_of_db_classes"},
        {patched(file, body, 2), "5||pdb_id > 0"},
        {patched(file, body, 6), "5||pdb_id <= number_of_objects"},
        {patched<int16_t>(file, body + 18, 48), "5||Invalid pointer."},  // an offset beyond the object
        {patched(file, body + 22, 8), "5||pdb_id < ptr_table_size"},
        {patched(blocks, header_field(blocks, 52), 0), "5||chunk_size > 0"},
        {patched(blocks, header_field(blocks, 48), 1), "invalid compression type: 1"},
        {patched(blocks, body, 0), "5||compression inflate error"},
        {patched(blocks, header_field(blocks, 20), 4), "5||compression inflate error"},
    };
    for (const auto& [damaged, expected] : cases) {
        EXPECT_THAT(failure_reading(damaged), HasSubstr(expected));
    }
    pdb_force_bad_core_signature_for_testing(true);
    EXPECT_THAT(failure_reading(DRAWING().write()), StartsWith("23|da39a3ee"));
}

TEST(PdbDamage, SettingsWaiveTheSignaturesWithinOneVersion) {
    cfg_set_on("pdb_disable_core_signature_check");
    cfg_set_on("pdb_disable_class_signature_check");
    pdb_force_bad_core_signature_for_testing(true);
    const std::string file = DRAWING().write();
    const std::string resigned = patched(file, file.find("SQUARE") - 16, 0);
    EXPECT_EQ(failure_reading(resigned), "");
    EXPECT_THAT(failure_reading(patched(resigned, 20, 'X')), StartsWith("6|"));
}

TEST(PdbDamage, AReferenceCannotChangeAnObjectsClass) {
    DRAWING drawing;
    SHAPE* shape = &drawing.inner;
    const std::string file = write_segment([&](ODB_SEGMENT& segment) {
        pdb_xfr(segment, shape);
        pdb_xfr(segment, shape);
    });
    CHUNKS chunks;
    const auto second_as_circle = [&](ODB_SEGMENT& segment) {
        CIRCLE* circle = nullptr;
        pdb_xfr(segment, shape);
        pdb_xfr(segment, circle);
    };
    EXPECT_EQ(failure_of([&] { read_segment(file, second_as_circle, &chunks); }), "5||Invalid pointer.");
}

// The thread sanitizer cannot record a stack of more than 65536 frames, and this one grows far beyond that.
#ifndef __SANITIZE_THREAD__
TEST(PdbDamage, EndlessNestingDoesNotOverflowTheStack) {
    SQUARE square;
    const std::string file = write_segment([&](ODB_SEGMENT& segment) {
        SHAPE* root = &square;
        pdb_xfr(segment, root);
        for (int level = 0; level < 1000000; ++level) {
            pdb_base(segment).xfr(0);           // no next shape
            pdb_base(segment).xfr(int16_t{2});  // a square inside
        }
    });
    EXPECT_EQ(failure_reading(file), "5||Objects are nested too deeply");
}
#endif

}  // namespace
