#include <gmock/gmock.h>

#include <list>
#include <map>
#include <optional>
#include <vector>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/internal_error.h"
#include "testing/scoped_settings.h"
#include "trelk/h/pdb_classid_sys.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/pdb/tests/shapes.h"

namespace {

using namespace brenvox_testing;
using namespace std::string_literals;

TEST(PdbFormat, AnIndependentReaderFindsTheSameGraphUnderEveryCodec) {
    const std::string expected =
        "08000000"  // the circle
        "0c000000"
        "0900"
        "10000000"
        "0700000010000100"  // square, size, layer, and itself as a label
        "02000000"
        "0300"
        "000000000000"  // the square: circle, and the inner square in place
        "07000000"
        "06000000\n"  // the layer: number, square
        "1 16 3 0 3 SHAPE\n2 48 4 1 1 CIRCLE\n3 24 4026531845 2 1 SQUARE\n4 16 1 1 2 LAYER\n";
    // The layer's hierarchy waits until that of the shapes is empty.
    for (const CODEC& codec : CODECS) {
        const std::string file = DRAWING().write(codec);
        EXPECT_EQ(output_of({"python3", source_file("trelk/nuk/pdb/tests/read_segment.py")}, {.input = file}),
                  expected);
        EXPECT_EQ(DRAWING().write(codec), file);

        CHUNKS chunks;
        auto& circle = dynamic_cast<CIRCLE&>(*read_drawing(file, chunks));
        EXPECT_EQ(circle.next->next, &circle);
        EXPECT_EQ(circle.label, static_cast<LABEL*>(&circle));
        EXPECT_EQ(circle.label->size, 9);
        EXPECT_EQ(circle.layer->top, circle.next);
        EXPECT_NE(dynamic_cast<SQUARE*>(dynamic_cast<SQUARE&>(*circle.next).inner), nullptr);
    }
}

// Enough objects, and enough references back to them, that the writer's table of ids grows many times over; objects
// are reached through their first and their second base, and a layer shares no address with its circle.
TEST(PdbFormat, ManySharedObjectsComeBackLinkedAsTheyWere) {
    constexpr size_t CIRCLES = 5000;
    constexpr size_t LAYERS = 300;
    std::vector<CIRCLE> circles(CIRCLES);
    std::vector<LAYER> layers(LAYERS);
    for (size_t i = 0; i < CIRCLES; ++i) {
        circles[i].next = &circles[(i + 1) % CIRCLES];
        circles[i].label = &circles[i * 7919 % CIRCLES];
        circles[i].layer = &layers[i % LAYERS];
        circles[i].size = static_cast<int16_t>(i % 1000);
    }
    for (size_t i = 0; i < LAYERS; ++i) {
        layers[i].number = static_cast<int32_t>(i);
        layers[i].top = &circles[i * 13 % CIRCLES];
    }
    SHAPE* root = &circles[0];
    const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, root); });

    CHUNKS chunks;
    std::vector<CIRCLE*> read{&dynamic_cast<CIRCLE&>(*read_drawing(file, chunks))};
    while (read.size() < CIRCLES) {
        read.push_back(&dynamic_cast<CIRCLE&>(*read.back()->next));
    }
    ASSERT_EQ(read.back()->next, read.front());
    std::map<const LAYER*, int32_t> layer_numbers;
    for (size_t i = 0; i < CIRCLES; ++i) {
        ASSERT_EQ(read[i]->label, static_cast<LABEL*>(read[i * 7919 % CIRCLES])) << i;
        ASSERT_EQ(read[i]->size, static_cast<int16_t>(i % 1000)) << i;
        ASSERT_EQ(read[i]->layer->number, static_cast<int32_t>(i % LAYERS)) << i;
        ASSERT_EQ(read[i]->layer->top, read[i % LAYERS * 13 % CIRCLES]) << i;
        layer_numbers.emplace(read[i]->layer, read[i]->layer->number);
    }
    EXPECT_EQ(layer_numbers.size(), LAYERS);  // each layer read once, however often it is shared
}

// The stored bytes of a large graph, pinned: files written before must read as they always did, and the order in which
// the writer meets objects and classes, and so every id and class number, must not change with its speed. The circles
// reach each other through both bases and the layers, and fill the buffer twice over.
TEST(PdbFormat, ALargeGraphIsStoredByteForByteAsBefore) {
    constexpr size_t CIRCLES = 150'000;
    constexpr size_t LAYERS = 4000;
    std::vector<CIRCLE> circles(CIRCLES);
    std::vector<LAYER> layers(LAYERS);
    for (size_t i = 0; i < CIRCLES; ++i) {
        circles[i].next = &circles[(i + 1) % CIRCLES];  // so that every circle is written
        circles[i].label = i % 3 == 0 ? nullptr : &circles[i * 7919 % CIRCLES];
        circles[i].layer = &layers[i * 31 % LAYERS];
        circles[i].size = static_cast<int16_t>(i);
    }
    for (size_t i = 0; i < LAYERS; ++i) {
        layers[i].number = static_cast<int32_t>(i);
        layers[i].top = &circles[i * 13 % CIRCLES];
    }
    std::vector<SHAPE*> roots{&circles[0], &circles[1], nullptr, &circles[0]};
    for (const CODEC& codec : {CODECS[0], CODEC{CLW_LZ4_COMPRESSION, 1, 1 << 16, "lz4"}}) {
        const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, roots); }, codec);
        const std::string stored =
            output_of({"python3", source_file("trelk/nuk/pdb/tests/read_segment.py")}, {.input = file});
        EXPECT_GT(value_at<uint64_t>(file, header_field(file, 20)), 2U << 20) << codec.name;
        EXPECT_EQ(output_of({"md5sum"}, {.input = stored}), "53e03333b71438c64594e782c87060a2  -\n") << codec.name;
    }
}

// Large enough for the reader to fetch ahead in its queues, with words of every kind between the references: values,
// references to other hierarchies, through a second base, null and first ones, and squares among the circles in one
// variant, so that the hierarchy's objects are of two classes.
TEST(PdbFormat, ALargeGraphReadsBackAsItWasWritten) {
    constexpr size_t CIRCLES = 200'000;
    constexpr size_t LAYERS = 4000;
    for (const size_t square_every : {size_t{0}, size_t{997}}) {
        std::vector<CIRCLE> circles(CIRCLES);
        std::vector<SQUARE> squares(square_every == 0 ? 0 : CIRCLES / square_every);
        std::vector<LAYER> layers(LAYERS);
        for (size_t i = 0; i < CIRCLES; ++i) {
            circles[i].next = &circles[(i + 1) % CIRCLES];
            circles[i].label = i % 3 == 0 ? nullptr : &circles[i * 7919 % CIRCLES];
            circles[i].layer = &layers[i * 31 % LAYERS];
            circles[i].size = static_cast<int16_t>(i);
        }
        for (size_t k = 0; k < squares.size(); ++k) {  // between circle k * square_every and the one after it
            squares[k].next = circles[k * square_every].next;
            circles[k * square_every].next = &squares[k];
        }
        for (size_t i = 0; i < LAYERS; ++i) {
            layers[i].number = static_cast<int32_t>(i);
            layers[i].top = &circles[i * 13 % CIRCLES];
        }
        for (const CODEC& codec : {CODECS[0], CODEC{CLW_LZ4_COMPRESSION, 1, 1 << 16, "lz4"}}) {
            std::vector<SHAPE*> roots{&circles[0], nullptr, &circles[0]};
            const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, roots); }, codec);
            CHUNKS chunks;
            std::vector<SHAPE*> read;
            read_segment(
                file, [&](ODB_SEGMENT& segment) { pdb_xfr(segment, read); }, &chunks);
            ASSERT_EQ(read.size(), 3U);
            ASSERT_EQ(read[1], nullptr);
            ASSERT_EQ(read[0], read[2]);
            // The circles in the order of the chain, the squares between them skipped.
            std::vector<const CIRCLE*> chain;
            size_t squares_met = 0;
            for (const SHAPE* shape = read[0]; chain.size() < CIRCLES; shape = shape->next) {
                ASSERT_NE(shape, nullptr);
                const auto* const circle = dynamic_cast<const CIRCLE*>(shape);
                circle != nullptr ? chain.push_back(circle) : void(++squares_met);
            }
            EXPECT_EQ(squares_met, squares.size()) << codec.name;
            EXPECT_EQ(chain.back()->next, read[0]) << codec.name;  // no square after the last circle
            size_t wrong = 0;
            for (size_t i = 0; i < CIRCLES; ++i) {
                const LABEL* const label = i % 3 == 0 ? nullptr : chain[i * 7919 % CIRCLES];
                wrong += chain[i]->size != static_cast<int16_t>(i) || chain[i]->label != label ||
                         chain[i]->layer->number != static_cast<int32_t>(i * 31 % LAYERS) ||
                         chain[i]->layer->top != chain[i * 31 % LAYERS * 13 % CIRCLES];
            }
            EXPECT_EQ(wrong, 0U) << codec.name << " " << square_every;
        }
    }
}

// The writer may settle references later, but an object referred to just before counts at once.
TEST(PdbFormat, TheUniquenessCheckKnowsTheObjectsReferredToBefore) {
    std::vector<LAYER> layers(3);
    const auto check = [&](size_t referred, size_t checked) {
        write_segment([&](ODB_SEGMENT& segment) {
            for (LAYER* layer = layers.data(); layer != &layers[referred] + 1; ++layer) {
                pdb_xfr(segment, layer);
            }
            void* pointer = &layers[checked];
            pdb_base(segment).check_unique_ptr(pointer, PDB_RECORD_OF<LAYER>::get());
        });
    };
    check(2, 2);
    check(2, 0);
    EXPECT_INTERNAL_ERROR(check(1, 2), "Uniqueness contract violated for class LAYER!");
}

// With the dump on, the writer settles every reference as it goes; without, it settles them in runs. The stored bytes
// must be the same: through null references, second bases, two hierarchies, uniqueness checks between references, the
// buffer's end, and references in a user section to objects written before and to one that is never written.
TEST(PdbFormat, ReferencesSettledInRunsGiveTheBytesOfReferencesSettledAtOnce) {
    struct REFERRER : PDB_USER_CLASS_INFO_BASE {
        REFERRER(PDB_BASE_SEGMENT& segment, std::vector<void*> pointers)
            : m_segment(segment), m_pointers(std::move(pointers)) {}
        void finalise() override {
            for (void*& pointer : m_pointers) {
                m_segment.xfr_ptr(pointer, LAYER::s_thunk);
            }
        }
        PDB_BASE_SEGMENT& m_segment;
        std::vector<void*> m_pointers;
    };
    constexpr size_t CIRCLES = 90'000;
    constexpr size_t LAYERS = 700;
    std::vector<CIRCLE> circles(CIRCLES);
    std::vector<LAYER> layers(LAYERS + 1);  // the last one only a user section refers to
    for (size_t i = 0; i < CIRCLES; ++i) {
        circles[i].next = i % 5 == 0 ? nullptr : &circles[i * 104'729 % CIRCLES];
        circles[i].label = i % 3 == 0 ? nullptr : &circles[i * 7919 % CIRCLES];
        circles[i].layer = i % 7 == 0 ? nullptr : &layers[i * 31 % LAYERS];
        circles[i].size = static_cast<int16_t>(i);
    }
    for (size_t i = 0; i < LAYERS; ++i) {
        layers[i].number = static_cast<int32_t>(i);
        layers[i].top = &circles[i * 13 % CIRCLES];
    }
    const auto transfer = [&](ODB_SEGMENT& segment) {
        PDB_BASE_SEGMENT& base = pdb_base(segment);
        base.set_user_class_info(LAYER::s_thunk, new REFERRER(base, {&layers[3], &layers[LAYERS], &layers[3]}));
        for (size_t i = 1; i < 100; ++i) {
            LABEL* label = i % 4 == 0 ? nullptr : &circles[i * 37 % CIRCLES];
            pdb_xfr(segment, label);
            void* checked = &circles[label != nullptr ? i * 37 % CIRCLES : 37];  // the latest, or the first
            base.check_unique_ptr(checked, CIRCLE::s_thunk);
            LAYER* layer = &layers[i % 9];
            pdb_xfr(segment, layer);
        }
    };
    const brenvox_testing::SCOPED_SETTINGS restored{"PDB_ASCII_DUMP"};
    for (const CODEC& codec : {CODECS[0], CODEC{CLW_LZ4_COMPRESSION, 1, 1 << 16, "lz4"}, CODECS[1]}) {
        cfg_set_off("PDB_ASCII_DUMP");
        write_to(PDB_ARCHIVE("runs"), transfer, codec);
        cfg_set_on("PDB_ASCII_DUMP");
        write_to(PDB_ARCHIVE("at_once"), transfer, codec);
        cfg_set_off("PDB_ASCII_DUMP");
        const std::string file = read_file("runs");
        EXPECT_GT(value_at<uint64_t>(file, header_field(file, 20)), 1U << 20) << codec.name;
        EXPECT_TRUE(read_file("at_once") == file) << codec.name;
    }
}

TEST(PdbFormat, BodiesAroundTheBufferSizeComeBack) {
    for (CODEC codec : CODECS) {
        codec.chunk_size = 1 << 16;
        for (const size_t size : {0, (1 << 20) - 1, 1 << 20, (1 << 20) + 1, 3 << 20}) {
            std::vector<std::byte> written(size);
            for (size_t place = 0; place < size; place += 1001) {
                written[place] = static_cast<std::byte>(place);
            }
            std::vector<std::byte> read(size);
            write_to(
                PDB_ARCHIVE("a.odb"), [&](PDB_BASE_SEGMENT& segment) { segment.xfr_bytes(written); }, codec);
            const auto read_one_more = [&](PDB_BASE_SEGMENT& segment) {
                segment.xfr_bytes(read);
                segment.xfr_byte_value(0);
            };
            EXPECT_THAT(failure_of([&] { read_from(PDB_ARCHIVE("a.odb"), read_one_more); }),
                        testing::EndsWith("Unexpected EOF"));
            EXPECT_TRUE(read == written) << codec.type << " " << size;
        }
    }
}

struct MEMBERS {
    enum COLOUR { RED, BLUE };

    bool flag = false;
    int narrow : 31 = 0;
    std::optional<COLOUR> colour{};
    std::list<std::string> names{};
    std::map<COLOUR, int16_t> sizes{};
    std::unique_ptr<std::string> note{};

    void operator()(ODB_SEGMENT& segment) {
        PDB_FIELD(segment, flag);
        PDB_BYTE_FIELD(segment, flag);
        PDB_BIT_FIELD(segment, narrow, 31);
        PDB_FIELD(segment, colour);
        PDB_FIELD(segment, names);
        PDB_FIELD(segment, sizes);
        PDB_OWNED_FIELD(segment, note);
    }
};

TEST(PdbFormat, MembersTakeTheFormOfTheirType) {
    MEMBERS written{
        true, -1, MEMBERS::BLUE, {"ab"}, {{MEMBERS::RED, 5}, {MEMBERS::BLUE, 6}}, std::make_unique<std::string>("c")};
    const std::string file = write_segment(std::ref(written));
    EXPECT_EQ(body_of(file),
              "\1\0\0\0\1\xff\xff\xff\xff\1\0\0\0\1\0\0\0\1\0\0\0\2\0\0\0ab"
              "\2\0\0\0\0\0\0\0\5\0\1\0\0\0\6\0\1\1\0\0\0c"s);
    MEMBERS read{.names = {"x", "y"}, .note = std::make_unique<std::string>()};
    read_segment(file, std::ref(read));
    EXPECT_EQ(write_segment(std::ref(read)), file);

    const auto damage = [&](size_t place, uint32_t value) {
        return failure_of([&] { read_segment(patched(file, body_start(file) + place, value), std::ref(read)); });
    };
    EXPECT_EQ(damage(17, PDB_MAX_COLLECTION_SIZE), "5||size < PDB_MAX_COLLECTION_SIZE");
    EXPECT_EQ(damage(17, PDB_MAX_COLLECTION_SIZE - 1), "5||Unexpected EOF");
    EXPECT_EQ(damage(21, UINT32_MAX), "5||Unexpected EOF");
    EXPECT_EQ(damage(37, 0), "5||size == (UINT)_map.size()");
}

TEST(PdbFormat, BitFieldsTextsAndArrays) {
    LAYER layers[2];
    layers[1].number = 3;
    const std::string file = write_segment([&](PDB_BASE_SEGMENT& segment) {
        segment.xfr_field(0x1234, 8);
        segment.xfr_field((uint64_t{1} << 32) + 1, 40);
        segment.xfr_field(int64_t{-2}, 33);
        segment.xfr_c_str(static_cast<const char*>(nullptr));
        segment.xfr_c_str("abc");
        segment.xfr(1.5F);
        void* first = layers;
        segment.xfr_object_array(first, LAYER::s_thunk, 2, false, false);
        segment.xfr_object_array(first, LAYER::s_thunk, 2, false, true);
    });
    EXPECT_EQ(body_of(file).size(), 1 + 4 + 8 + 4 + 7 + 4 + 16 + sizeof layers);
    read_segment(file, [](PDB_BASE_SEGMENT& segment) {
        EXPECT_EQ(segment.xfr_field(0x5600, 8), 0x5634);
        EXPECT_EQ(segment.xfr_field(uint64_t{0}, 40), 1U);
        EXPECT_EQ(segment.xfr_field(int64_t{0}, 33), -2);
        for (const char* expected : {static_cast<const char*>(nullptr), "abc"}) {
            char* text = nullptr;
            segment.xfr_c_str(text);
            EXPECT_STREQ(std::unique_ptr<char[]>(text).get(), expected);
        }
        EXPECT_EQ(static_cast<float>(segment), 1.5F);
        void* first = nullptr;
        EXPECT_EQ(failure_of([&] { segment.xfr_object_array(first, LAYER::s_thunk, UINT32_MAX, false, true); }),
                  "5||Unexpected EOF");
        for (const bool bitwise : {false, true}) {
            segment.xfr_object_array(first, LAYER::s_thunk, 2, false, bitwise);
            EXPECT_EQ(std::unique_ptr<LAYER[]>(static_cast<LAYER*>(first))[1].number, 3);
        }
    });
}

TEST(PdbFormat, AUserSectionFollowsTheObjects) {
    struct TALLY : PDB_USER_CLASS_INFO_BASE {
        TALLY(PDB_BASE_SEGMENT& segment, int& count) : m_segment(segment), m_count(count) {}
        void finalise() override { m_segment.xfr(m_count); }
        PDB_BASE_SEGMENT& m_segment;
        int& m_count;
    };
    int count = 5;
    const auto attach = [&](PDB_BASE_SEGMENT& segment) {
        segment.set_user_class_info(LAYER::s_thunk, new TALLY(segment, count));
    };
    const std::string file = write_segment(attach);
    EXPECT_EQ(body_of(file), "\1\0\5\0\0\0"s);
    count = 0;
    read_segment(file, attach);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(failure_of([&] { read_segment(file, [](ODB_SEGMENT&) {}); }), "5||user_class_info != nullptr");
}

TEST(PdbFormat, TheHeaderRecordsTheLevelInForce) {
    const auto level_of = [](const std::string& file) { return value_at<int32_t>(file, header_field(file, 56)); };
    EXPECT_EQ(level_of(DRAWING().write({CLW_ZLIB_COMPRESSION, -1})), 1);
    EXPECT_EQ(level_of(DRAWING().write({CLW_LZ4_HC_COMPRESSION, -1})), 3);
    EXPECT_INTERNAL_ERROR(DRAWING().write({CLW_LZ4_HC_COMPRESSION, 2}), "compression_level >= LZ4HC_CLEVEL_MIN");

    PDB_ARCHIVE archive("a");
    void* root = nullptr;
    lzma_mt options{};
    options.threads = 2;
    pdb_write_ptr_liblzma(
        archive, "", "", [](PDB_BASE_SEGMENT& segment, void*&) { segment.xfr(42); }, root, options);
    EXPECT_EQ(level_of(read_file("a")), -1);
    read_from(std::move(archive), [](PDB_BASE_SEGMENT& segment) { EXPECT_EQ(segment.xfr_word_value(0), 42U); });

    const brenvox_testing::SCOPED_SETTINGS restored{"PDB_COMPRESSION_LEVEL"};
    cfg_set_int_value("PDB_COMPRESSION_LEVEL", 0);
    EXPECT_EQ(body_of(DRAWING().write({CLW_LZ4_HC_COMPRESSION, -1})), body_of(DRAWING().write()));
}

}  // namespace
