#include <gmock/gmock.h>

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdio>
#include <cstring>
#include <list>
#include <vector>

#include "testing/address_space.h"
#include "testing/child_process.h"
#include "testing/fresh_process.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/mem/mem_out_of_memory.h"
#include "trelk/nuk/pdb/pdb_test_hooks.h"
#include "trelk/nuk/pdb/tests/shapes.h"

// Trees whose nodes hold their children by value, so that every level of a stored tree is a level of recursion.
struct VECTOR_NODE {
    PDB_CLASS(VECTOR_NODE, PDB_ODB_SEG_BASE);
    int32_t value = 0;
    std::vector<VECTOR_NODE> kids;
};

struct LIST_NODE {
    PDB_CLASS(LIST_NODE, PDB_ODB_SEG_BASE);
    int32_t value = 0;
    std::list<LIST_NODE> kids;
};

PDB_REGISTER_CLASS(VECTOR_NODE, VECTOR_NODE, 0x5d170001);
PDB_REGISTER_CLASS(LIST_NODE, LIST_NODE, 0x5d170002);

void VECTOR_NODE::operator<<(ODB_SEGMENT& segment) {
    PDB_FIELD(segment, value);
    PDB_FIELD(segment, kids);
}

void LIST_NODE::operator<<(ODB_SEGMENT& segment) {
    PDB_FIELD(segment, value);
    PDB_FIELD(segment, kids);
}

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Writers store a core signature that no reader accepts while one of these lives.
class BAD_CORE_SIGNATURE {
public:
    BAD_CORE_SIGNATURE() { pdb_force_bad_core_signature_for_testing(true); }
    ~BAD_CORE_SIGNATURE() { pdb_force_bad_core_signature_for_testing(false); }
    BAD_CORE_SIGNATURE(const BAD_CORE_SIGNATURE&) = delete;
    BAD_CORE_SIGNATURE& operator=(const BAD_CORE_SIGNATURE&) = delete;
};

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
    const BAD_CORE_SIGNATURE bad_signature;
    EXPECT_THAT(failure_reading(DRAWING().write()), StartsWith("23|da39a3ee"));
}

// A reader looks at the two switches once, at its first read, so the test needs a program in which nothing has read.
TEST(PdbDamage, SettingsWaiveTheSignaturesWithinOneVersion) {
    if (brenvox_testing::ran_in_fresh_process()) {
        return;
    }
    cfg_set_on("pdb_disable_core_signature_check");
    cfg_set_on("pdb_disable_class_signature_check");
    const BAD_CORE_SIGNATURE bad_signature;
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

// The failure of a read, after what the transfer writes to standard output, in a child with little room for addresses,
// where an allocation beyond what the file can fill fails.
// With `handled`, refusals of the heap go to the framework's out-of-memory handler, as they do in a program once the
// message library or a thread of the framework has started.
std::string failure_with_little_memory(const std::string& file, const TRANSFER& transfer,
                                       MEM_UTILS_CHUNK_ALLOC* chunks = nullptr, bool handled = false) {
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        if (handled) {
            mem_set_out_of_memory_handler(nullptr);
        }
        brenvox_testing::limit_address_space(uint64_t{256} << 20);
        std::fputs(failure_of([&] { read_segment(file, transfer, chunks); }).c_str(), stdout);
    });
    return child.exit_code == 0 ? child.out
                                : "ended with " + std::to_string(child.exit_code) + ": " + child.err.substr(0, 2000);
}

// An array that the stored count makes far larger than the data behind it.
std::string failure_reading_array(const std::string& file, bool bitwise) {
    return failure_with_little_memory(file, [&](ODB_SEGMENT& segment) {
        uint32_t count = 0;
        pdb_base(segment).xfr(count);
        void* first = nullptr;
        pdb_base(segment).xfr_object_array(first, LAYER::s_thunk, count, false, bitwise);
        delete[] static_cast<LAYER*>(first);
    });
}

TEST(PdbDamage, AStoredCountGetsNoMoreMemoryThanTheDataCanFill) {
    for (const CODEC& codec : CODECS) {
        uint32_t count = uint32_t{1} << 28;  // 4 GiB of layers
        const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_base(segment).xfr(count); }, codec);
        const std::string inflated = patched(file, header_field(file, 20), uint64_t{1} << 40);  // the plain body size
        for (const bool bitwise : {true, false}) {
            EXPECT_EQ(failure_reading_array(file, bitwise), "5||Unexpected EOF") << codec.type << bitwise;
            EXPECT_EQ(failure_reading_array(inflated, bitwise), "5||Unexpected EOF") << codec.type << bitwise;
        }
    }
}

// A block codec's chunk size and the section sizes are claims of the header; the buffers of a chunk must follow the
// bytes that the file really holds.
std::string failure_reading_value(const std::string& file) {
    return failure_with_little_memory(file, [&](ODB_SEGMENT& segment) {
        uint32_t value = 0;
        pdb_base(segment).xfr(value);
        std::fputs(std::to_string(value).c_str(), stdout);
    });
}

TEST(PdbDamage, AClaimedChunkSizeGetsNoMoreMemoryThanTheFileCanFill) {
    for (const CODEC& codec : {CODEC{CLW_LZ4_COMPRESSION, 1, 64}, CODEC{CLW_LZ4_HC_COMPRESSION, 3, 64},
                               CODEC{CLW_ZSTD_COMPRESSION, 1, 64}}) {
        uint32_t value = 4711;
        const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_base(segment).xfr(value); }, codec);
        ASSERT_EQ(value_at<uint32_t>(file, header_field(file, 52)), 64U);
        const std::string huge_chunks = patched(file, header_field(file, 52), UINT32_MAX);
        // Sections that claim to be large lift the bound that their own sizes set on a chunk.
        const std::string huge_sections = patched(patched(huge_chunks, header_field(file, 20), uint64_t{1} << 40),
                                                  header_field(file, 36), uint64_t{1} << 40);
        EXPECT_EQ(failure_reading_value(file), "4711") << codec.type;
        EXPECT_EQ(failure_reading_value(huge_chunks), "4711") << codec.type;
        // The stored chunks are small and whole, so the larger claim changes nothing but the check of the sizes.
        EXPECT_EQ(failure_reading_value(huge_sections),
                  failure_reading_value(patched(patched(file, header_field(file, 20), uint64_t{1} << 40),
                                                header_field(file, 36), uint64_t{1} << 40)))
            << codec.type;
        EXPECT_THAT(failure_reading_value(huge_sections), testing::Not(testing::HasSubstr("Chunk size")));
    }
}

TEST(PdbDamage, AnArrayThatDoesNotFitIntoMemoryIsACorruptFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator ends the process where memory runs out, instead of throwing";
#endif
    uint32_t count = 24 << 20;  // 384 MiB of layers that are there, as zeros
    const std::unique_ptr<LAYER[]> layers(new LAYER[count]);
    std::memset(static_cast<void*>(layers.get()), 0, sizeof(LAYER) * count);  // the padding too, which goes bitwise
    for (const CODEC& codec : {CODEC{CLW_ZLIB_COMPRESSION, 1, 1 << 16}, CODEC{CLW_ZSTD_COMPRESSION, 1, 1 << 16}}) {
        const std::string file = write_segment(
            [&](ODB_SEGMENT& segment) {
                pdb_base(segment).xfr(count);
                void* first = layers.get();
                pdb_base(segment).xfr_object_array(first, LAYER::s_thunk, count, false, true);
            },
            codec);
        EXPECT_EQ(failure_reading_array(file, true), "5||An array is larger than the memory") << codec.type;
    }
}

TEST(PdbDamage, AContainerThatOutgrowsTheMemoryIsACorruptFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator ends the process where memory runs out, instead of throwing";
#endif
    // 2^27 empty texts, each four bytes of zeros in the file and a whole text in memory.
    uint32_t count = uint32_t{1} << 27;
    constexpr uint32_t LAYERS_AT_ONCE = 1 << 20;
    const std::unique_ptr<LAYER[]> zeros(new LAYER[LAYERS_AT_ONCE]);
    // The padding too, which goes bitwise: what memory held before would be the lengths of texts.
    std::memset(static_cast<void*>(zeros.get()), 0, sizeof(LAYER) * LAYERS_AT_ONCE);
    const std::string file = write_segment(
        [&](ODB_SEGMENT& segment) {
            pdb_base(segment).xfr(count);
            for (uint64_t written = 0; written < uint64_t{count} * 4; written += sizeof(LAYER) * LAYERS_AT_ONCE) {
                void* first = zeros.get();
                pdb_base(segment).xfr_object_array(first, LAYER::s_thunk, LAYERS_AT_ONCE, false, true);
            }
        },
        {CLW_ZSTD_COMPRESSION, 1, 1 << 16});
    std::vector<std::string> texts;
    EXPECT_EQ(failure_with_little_memory(file, [&](ODB_SEGMENT& segment) { pdb_xfr(segment, texts); }),
              "5||The objects are larger than the memory");
}

// A thousand times larger in memory than in a file, and taken from the reader's chunk allocator when it has one.
struct TANK {
    PDB_CLASS(TANK, PDB_ODB_SEG_BASE);
    int32_t level = 0;
    char room[4092] = {};
};

PDB_REGISTER_CHUNK_ALLOCATED_CLASS(TANK, TANK, 0x7a4b0001);

void TANK::operator<<(ODB_SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, level);
}

// A sound file of 100,000 tanks needs 400 MB to be read, which a reader short of memory refuses as it refuses an array
// from the heap, whether the tanks come from its chunk allocator or not, in one array or one by one.
TEST(PdbDamage, TanksThatDoNotFitIntoMemoryAreACorruptFileWhereverTheyComeFrom) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocator ends the process where memory runs out, instead of throwing";
#endif
    uint32_t count = 100'000;
    const auto write_tanks = [&](bool owned) {
        return write_segment([&](ODB_SEGMENT& segment) {
            pdb_base(segment).xfr(count);
            for (int32_t level = 0; level < static_cast<int32_t>(count); ++level) {
                if (owned) {
                    pdb_base(segment).xfr(char{1});
                }
                pdb_base(segment).xfr(level);
            }
        });
    };
    const std::string array = write_tanks(false);
    const std::string owned = write_tanks(true);
    const auto read_array = [&](bool from_chunks) {
        return [from_chunks](ODB_SEGMENT& segment) {
            uint32_t stored = 0;
            pdb_base(segment).xfr(stored);
            void* first = nullptr;
            pdb_base(segment).xfr_object_array(first, TANK::s_thunk, stored, from_chunks, false);
        };
    };
    const TRANSFER read_owned = [](ODB_SEGMENT& segment) {
        uint32_t stored = 0;
        pdb_base(segment).xfr(stored);
        for (uint32_t index = 0; index < stored; ++index) {
            void* tank = nullptr;
            pdb_base(segment).xfr_owned_ptr(tank, TANK::s_thunk);
        }
    };
    CHUNKS chunks;
    for (const bool handled : {false, true}) {
        EXPECT_EQ(failure_with_little_memory(array, read_array(false), nullptr, handled),
                  "5||An array is larger than the memory")
            << handled;
        EXPECT_EQ(failure_with_little_memory(array, read_array(true), &chunks, handled),
                  "5||An array is larger than the memory")
            << handled;
        EXPECT_EQ(failure_with_little_memory(owned, read_owned, &chunks, handled),
                  "5||The objects are larger than the memory")
            << handled;
        EXPECT_EQ(failure_with_little_memory(owned, read_owned, nullptr, handled),
                  "5||The objects are larger than the memory")
            << handled;
    }

    // With room enough the same files read back whole.
    read_segment(
        owned,
        [&](ODB_SEGMENT& segment) {
            uint32_t stored = 0;
            pdb_base(segment).xfr(stored);
            ASSERT_EQ(stored, count);
            for (int32_t level = 0; level < 3; ++level) {
                void* tank = nullptr;
                pdb_base(segment).xfr_owned_ptr(tank, TANK::s_thunk);
                EXPECT_EQ(static_cast<TANK*>(tank)->level, level);
            }
            for (uint32_t index = 3; index < stored; ++index) {
                void* tank = nullptr;
                pdb_base(segment).xfr_owned_ptr(tank, TANK::s_thunk);
            }
        },
        &chunks);
    chunks.chunk_free_memory();
    read_segment(
        array,
        [&](ODB_SEGMENT& segment) {
            uint32_t stored = 0;
            pdb_base(segment).xfr(stored);
            void* first = nullptr;
            pdb_base(segment).xfr_object_array(first, TANK::s_thunk, stored, true, false);
            EXPECT_EQ(static_cast<TANK*>(first)[count - 1].level, static_cast<int32_t>(count) - 1);
        },
        &chunks);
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

    // The writer is held to its stack too.
    std::vector<SQUARE> chain(1000000);
    for (size_t level = 0; level + 1 < chain.size(); ++level) {
        chain[level].inner = &chain[level + 1];
    }
    EXPECT_EQ(failure_of([&] {
                  write_segment([&](ODB_SEGMENT& segment) {
                      SHAPE* root = &chain[0];
                      pdb_xfr(segment, root);
                  });
              }),
              "13||Objects are nested too deeply");
}

// A stack that the program maps itself, as a thread or a coroutine may be given one, without a guard page below.
struct OWN_STACK {
    explicit OWN_STACK(size_t stack_size)
        : size(stack_size), base(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~OWN_STACK() { munmap(base, size); }
    OWN_STACK(const OWN_STACK&) = delete;
    OWN_STACK& operator=(const OWN_STACK&) = delete;

    size_t size;
    void* base;
};

// Runs the action on a thread whose stack is `stack_size` bytes: one that the system maps, or with `own` one that
// the program maps and hands to the thread.
void on_thread_with_stack(size_t stack_size, const std::function<void()>& action, bool own = false) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const OWN_STACK stack(own ? stack_size : 0);
    ASSERT_EQ(own ? pthread_attr_setstack(&attributes, stack.base, stack.size)
                  : pthread_attr_setstacksize(&attributes, stack_size),
              0);
    pthread_t thread{};
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&action)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A chain of `depth` nodes, each the only child of the one before, numbered from the top.
template <class NODE>
NODE chain_of(uint32_t depth) {
    NODE top;
    NODE* node = &top;
    for (uint32_t level = 0; level < depth; ++level) {
        node->value = static_cast<int32_t>(level);
        node = level + 1 < depth ? &node->kids.emplace_back() : node;
    }
    return top;
}

// Takes a chain apart from the top, where its own destructor would recurse as deep as the chain.
template <class NODE>
void dismantle(NODE& top) {
    for (auto kids = std::move(top.kids); !kids.empty();) {
        auto grandchildren = std::move(kids.front().kids);
        kids = std::move(grandchildren);
    }
}

// How deep a chain goes, and whether its numbers are those of chain_of.
template <class NODE>
uint32_t depth_of(const NODE& top) {
    uint32_t depth = 1;
    for (const NODE* node = &top; !node->kids.empty(); node = &node->kids.front(), ++depth) {
        if (node->kids.size() != 1 || node->value != static_cast<int32_t>(depth - 1)) {
            return 0;
        }
    }
    return depth;
}

// The bytes of a chain of `depth` nodes, made without recursion: a value and a count of children for each level.
std::string stored_chain(uint32_t depth) {
    return write_segment([&](ODB_SEGMENT& segment) {
        for (uint32_t level = 0; level < depth; ++level) {
            pdb_base(segment).xfr(static_cast<int32_t>(level));
            pdb_base(segment).xfr(level + 1 < depth ? 1U : 0U);
        }
    });
}

// Classes that hold their children by value recurse through the containers' transfers, with no owned pointer or
// array between the levels. Any thread may read or write; each is refused before its own stack runs out.
template <class NODE>
void nesting_by_value_is_refused() {
    constexpr const char* TOO_DEEP = "5||Objects are nested too deeply";
    constexpr const char* TOO_DEEP_TO_WRITE = "13||Objects are nested too deeply";
    const auto read = [](const std::string& file, NODE& top) {
        return failure_of([&] { read_segment(file, [&](ODB_SEGMENT& segment) { pdb_xfr(segment, top); }); });
    };
    const auto write = [](NODE& top) {
        return failure_of([&] { write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, top); }); });
    };
    struct CASE {
        size_t stack_size;  // 0 for the main thread
        bool own_stack;
        uint32_t sound_depth;
        uint32_t deep;
    };
    for (const CASE& test : {CASE{1 << 20, false, 1000, 10000}, CASE{256 << 10, true, 200, 10000},
                             CASE{0, false, 10000, 80000}, CASE{0, false, 10000, 1000000}}) {
        const auto run = [&] {
            // As deep as the stack holds: written and read back whole.
            NODE sound = chain_of<NODE>(test.sound_depth);
            EXPECT_EQ(write(sound), "");
            NODE read_back;
            EXPECT_EQ(read(write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, sound); }), read_back), "");
            EXPECT_EQ(depth_of(read_back), test.sound_depth);
            dismantle(sound);
            dismantle(read_back);

            NODE deep = chain_of<NODE>(test.deep);
            EXPECT_EQ(write(deep), TOO_DEEP_TO_WRITE);
            dismantle(deep);
            NODE partly_read;
            EXPECT_EQ(read(stored_chain(test.deep), partly_read), TOO_DEEP);
            dismantle(partly_read);
        };
        if (test.stack_size == 0) {
            run();
        } else {
            on_thread_with_stack(test.stack_size, run, test.own_stack);
        }
    }
}

TEST(PdbDamage, NestingByValueInAVectorIsRefused) {
    nesting_by_value_is_refused<VECTOR_NODE>();
}

TEST(PdbDamage, NestingByValueInAListIsRefused) {
    nesting_by_value_is_refused<LIST_NODE>();
}

// A coroutine's stack lies outside the thread's own, where its depth is not judged: a sound tree is read and written
// there as anywhere.
TEST(PdbDamage, ATreeIsTransferredOnAStackOutsideTheThreads) {
    static const OWN_STACK stack(8 << 20);
    static ucontext_t caller;
    static ucontext_t inside;
    static std::string failures;
    ASSERT_EQ(getcontext(&inside), 0);
    inside.uc_stack = {.ss_sp = stack.base, .ss_flags = 0, .ss_size = stack.size};
    inside.uc_link = &caller;
    makecontext(
        &inside,
        [] {
            VECTOR_NODE sound = chain_of<VECTOR_NODE>(1000);
            VECTOR_NODE read_back;
            failures = failure_of([&] {
                const std::string file = write_segment([&](ODB_SEGMENT& segment) { pdb_xfr(segment, sound); });
                read_segment(file, [&](ODB_SEGMENT& segment) { pdb_xfr(segment, read_back); });
            });
            failures += std::to_string(depth_of(read_back));
            dismantle(sound);
            dismantle(read_back);
        },
        0);
    ASSERT_EQ(swapcontext(&caller, &inside), 0);
    EXPECT_EQ(failures, "1000");
}
#endif

}  // namespace
