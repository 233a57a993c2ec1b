#include "tov/dcl/value/dcl_byte_array.h"

#include <gmock/gmock.h>

#include <atomic>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/unique_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "testing/address_space.h"
#include "testing/child_process.h"
#include "testing/internal_error.h"

void write_in_another_module(boost::archive::text_oarchive& archive, const DCL_BYTE_ARRAY& array);

namespace {

using namespace std::string_literals;
using TEXTS = std::vector<std::string>;
namespace archive = boost::archive;

const DCL_BYTE_ARRAY NO_BYTES(std::vector<uint8_t>{});
const DCL_BYTE_ARRAY SAMPLES[] = {DCL_BYTE_ARRAY(), NO_BYTES, {0, '<', ' ', '\n', 255}};

TEST(ByteArray, TellsNoStorageFromNoBytes) {
    const uint8_t byte = 1;
    EXPECT_NE(DCL_BYTE_ARRAY(), NO_BYTES);
    EXPECT_EQ(DCL_BYTE_ARRAY(nullptr, 5), DCL_BYTE_ARRAY());
    EXPECT_EQ(DCL_BYTE_ARRAY(TEXTS{}), DCL_BYTE_ARRAY());
    EXPECT_EQ(DCL_BYTE_ARRAY(&byte, 0), NO_BYTES);
    EXPECT_TRUE(NO_BYTES.empty() && !NO_BYTES.data());
    EXPECT_EQ((std::ostringstream() << DCL_BYTE_ARRAY() << NO_BYTES).str(), "0 bytes []");
    EXPECT_INTERNAL_ERROR(DCL_BYTE_ARRAY()[0], "m_data");
    EXPECT_INTERNAL_ERROR(NO_BYTES[0], "index < m_vector.size()");
}

TEST(ByteArray, CopiesDeeplyAndMovesItsStorage) {
    DCL_BYTE_ARRAY array{1, 2};
    DCL_BYTE_ARRAY& alias = array;
    array = alias;
    array = std::move(alias);
    const DCL_BYTE_ARRAY copy = array;
    EXPECT_NE(copy.data(), array.data());
    EXPECT_EQ(DCL_BYTE_ARRAY(std::move(array))[1], 2);
    EXPECT_EQ(array, DCL_BYTE_ARRAY());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
}

TEST(ByteArray, PacksTexts) {
    const DCL_BYTE_ARRAY packed(TEXTS{"ab", "", "c\0d"s});
    EXPECT_EQ(packed, (DCL_BYTE_ARRAY{'a', 'b', 0, 0, 'c', 0}));
    EXPECT_EQ(packed.get_strings(), (TEXTS{"ab", "", "c"}));
    EXPECT_EQ((DCL_BYTE_ARRAY{'a', 0, 'b'}).get_strings(), (TEXTS{"a", "b"}));
    EXPECT_EQ(DCL_BYTE_ARRAY().get_strings(), TEXTS{});
}

template <class WRITER_TYPE, class READER_TYPE>
struct FORM {
    using WRITER = WRITER_TYPE;
    using READER = READER_TYPE;
};

// Runs a check in each of the three forms, with the library's tracking of objects and without it.
template <class CHECK>
void in_every_form(const CHECK& check) {
    for (const unsigned int flags : {0U, unsigned{archive::no_tracking}}) {
        SCOPED_TRACE(flags);
        check(FORM<archive::text_oarchive, archive::text_iarchive>{}, flags);
        check(FORM<archive::binary_oarchive, archive::binary_iarchive>{}, flags);
        check(FORM<archive::xml_oarchive, archive::xml_iarchive>{}, flags);
    }
}

template <class WRITER>
std::string save_samples() {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        for (const DCL_BYTE_ARRAY& sample : SAMPLES) {
            writer << BOOST_NVP(sample);
        }
    }
    return stream.str();
}

template <class READER>
std::vector<DCL_BYTE_ARRAY> load_samples(const std::string& text) {
    std::istringstream stream(text);
    READER reader(stream);
    std::vector<DCL_BYTE_ARRAY> samples(std::size(SAMPLES), {9});
    for (DCL_BYTE_ARRAY& sample : samples) {
        reader >> BOOST_NVP(sample);
    }
    return samples;
}

template <class WRITER, class READER>
void expect_round_trip(size_t bytes_to_cut) {
    const std::string text = save_samples<WRITER>();
    EXPECT_THAT(load_samples<READER>(text), testing::ElementsAreArray(SAMPLES));
    EXPECT_THROW(load_samples<READER>(text.substr(0, text.size() - bytes_to_cut)), archive::archive_exception);
}

// The archive of {7, 7, 7} with its count of bytes changed to 10^12, which the data does not hold.
template <class WRITER>
std::string with_a_huge_count() {
    std::ostringstream stream;
    {
        WRITER writer(stream);
        const DCL_BYTE_ARRAY sample{7, 7, 7};
        writer << BOOST_NVP(sample);
    }
    std::string text = stream.str();
    constexpr uint64_t HUGE_COUNT = 1'000'000'000'000;
    if constexpr (std::is_same_v<WRITER, archive::binary_oarchive>) {
        const size_t count = text.rfind("\3\0\0\0\0\0\0\0"s);
        std::memcpy(text.data() + count, &HUGE_COUNT, sizeof HUGE_COUNT);
    } else {
        const std::string three = std::is_same_v<WRITER, archive::xml_oarchive> ? "<count>3<" : " 3 ";
        const size_t count = text.rfind(three);
        text.replace(count + three.size() - 2, 1, std::to_string(HUGE_COUNT));
    }
    return text;
}

template <class WRITER, class READER>
std::string failure_of_a_huge_count() {
    const std::string text = with_a_huge_count<WRITER>();
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        brenvox_testing::limit_address_space(uint64_t{1} << 30);
        try {
            load_samples<READER>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs("archive exception", stdout);
        }
    });
    return child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err;
}

TEST(ByteArray, ACountBeyondTheDataIsTheArchivesOwnFailure) {
    EXPECT_EQ((failure_of_a_huge_count<archive::text_oarchive, archive::text_iarchive>()), "archive exception");
    EXPECT_EQ((failure_of_a_huge_count<archive::binary_oarchive, archive::binary_iarchive>()), "archive exception");
    EXPECT_EQ((failure_of_a_huge_count<archive::xml_oarchive, archive::xml_iarchive>()), "archive exception");
}

// An XML archive whose last pointer breaks off inside its object id: the reader must neither free what it never
// allocated nor keep half a storage.
TEST(ByteArray, APointerBrokenOffInXmlIsTheArchivesOwnFailure) {
    // A null array, an array with no bytes, then a reference to that storage whose attributes break off.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<array class_id="0" tracking_level="1" version="0">
<m_data class_id="1" tracking_level="0" version="0"><tx class_id="-1"></tx></m_data>
</array>
<array>
<m_data><tx class_id="2" tracking_level="1" version="0" object_id="_0">
<m_vector><count>0</count><item_version>0</item_version></m_vector>
</tx></m_data>
</array>
<array>
<m_data><tx class_id_reference="2" object_iN10 serial</count>
<item>0</item>)";
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        try {
            load_samples<archive::xml_iarchive>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs("archive exception", stdout);
        }
    });
    EXPECT_EQ(child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err,
              "archive exception");
}

TEST(ByteArray, RefusesAStorageReadTwice) {
    // The second array refers back to the storage of the first; two arrays must never own one storage.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="18">
<sample class_id="0" tracking_level="0" version="0">
<m_data class_id="1" tracking_level="0" version="0"><tx class_id="2" tracking_level="1" version="0" object_id="_0">
<m_vector><count>1</count><item_version>0</item_version><item>7</item></m_vector>
</tx></m_data>
</sample>
<sample><m_data><tx class_id_reference="2" object_id_reference="_0"></tx></m_data></sample>
<sample><m_data><tx class_id="-1"></tx></m_data></sample>
</boost_serialization>
)";
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        try {
            load_samples<archive::xml_iarchive>(text);
        } catch (const archive::archive_exception& exception) {
            std::fputs(exception.code == archive::archive_exception::pointer_conflict ? "conflict" : exception.what(),
                       stdout);
        }
    });
    EXPECT_EQ(child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err,
              "conflict");
}

// What the archive writes when the same array is written again: unchanged, changed in between, moved to another
// place (its storage with it), then as a shared pointer twice and by value through that pointer. Each by-value write
// must read back as the array was at that write, and the shared pointers must still share one array.
template <class WRITER, class READER>
void expect_every_write_read_back(unsigned int flags) {
    std::ostringstream stream;
    {
        WRITER writer(stream, flags);
        DCL_BYTE_ARRAY array{1, 2, 3};
        writer << boost::make_nvp("a", array) << boost::make_nvp("a", array);
        array = DCL_BYTE_ARRAY{4};
        writer << boost::make_nvp("a", array);
        const DCL_BYTE_ARRAY moved = std::move(array);
        writer << boost::make_nvp("a", moved);
        const auto shared = std::make_shared<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{5});
        const std::shared_ptr<DCL_BYTE_ARRAY> same = shared;  // NOLINT(performance-unnecessary-copy-initialization)
        writer << boost::make_nvp("p", shared) << boost::make_nvp("p", same) << boost::make_nvp("a", *shared);
        // Also a plain pointer to an array written before by value, which reads back as the address of what was read.
        const DCL_BYTE_ARRAY* const to_moved = &moved;
        writer << boost::make_nvp("q", to_moved);
    }
    std::istringstream input(stream.str());
    READER reader(input, flags);
    DCL_BYTE_ARRAY first, second, changed, moved, through_pointer;
    std::shared_ptr<DCL_BYTE_ARRAY> shared, same;
    reader >> boost::make_nvp("a", first) >> boost::make_nvp("a", second) >> boost::make_nvp("a", changed) >>
        boost::make_nvp("a", moved);
    reader >> boost::make_nvp("p", shared) >> boost::make_nvp("p", same) >> boost::make_nvp("a", through_pointer);
    DCL_BYTE_ARRAY* to_moved = nullptr;
    reader >> boost::make_nvp("q", to_moved);
    const std::unique_ptr<DCL_BYTE_ARRAY> owned_if_new(to_moved == &moved ? nullptr : to_moved);
    EXPECT_EQ(first, (DCL_BYTE_ARRAY{1, 2, 3}));
    EXPECT_EQ(second, (DCL_BYTE_ARRAY{1, 2, 3}));
    EXPECT_EQ(changed, DCL_BYTE_ARRAY{4});
    EXPECT_EQ(moved, DCL_BYTE_ARRAY{4});
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared, DCL_BYTE_ARRAY{5});
    EXPECT_EQ(same, shared);
    EXPECT_EQ(through_pointer, DCL_BYTE_ARRAY{5});
    ASSERT_NE(to_moved, nullptr);
    EXPECT_EQ(*to_moved, DCL_BYTE_ARRAY{4});
    if (flags == 0) {
        EXPECT_EQ(to_moved, &moved);
    }
}

TEST(ByteArray, EveryWriteOfAnArrayReadsBack) {
    in_every_form([](auto form, unsigned int flags) {
        expect_every_write_read_back<typename decltype(form)::WRITER, typename decltype(form)::READER>(flags);
    });
    // Equal arrays are separate ones, each written whole.
    std::ostringstream stream;
    {
        archive::text_oarchive writer(stream);
        const DCL_BYTE_ARRAY a{1};
        const DCL_BYTE_ARRAY b = a;  // NOLINT(performance-unnecessary-copy-initialization): a copy is the point
        writer << a << b;
    }
    std::istringstream input(stream.str());
    archive::text_iarchive reader(input);
    DCL_BYTE_ARRAY a, b;
    reader >> a >> b;
    EXPECT_EQ(a, DCL_BYTE_ARRAY{1});
    EXPECT_EQ(b, DCL_BYTE_ARRAY{1});
}

// The copies that the archive writes in the place of arrays and storages met before must take addresses that it has
// never met. Arrays and storages that were written and then freed leave their addresses behind in the archive, and
// the allocator hands them out again: here those of a vector of arrays, whose buffer has the size of the block in
// which copies are kept.
template <class WRITER, class READER>
void expect_writes_after_freed_ones_read_back(unsigned int flags) {
    constexpr int COUNT = 64;
    std::ostringstream stream;
    {
        WRITER writer(stream, flags);
        {
            std::vector<DCL_BYTE_ARRAY> freed;
            freed.reserve(COUNT);
            for (int index = 0; index < COUNT; ++index) {
                freed.push_back({uint8_t(index)});
            }
            for (const DCL_BYTE_ARRAY& array : freed) {
                writer << boost::make_nvp("a", array);
            }
        }
        for (int index = 0; index < COUNT; ++index) {
            DCL_BYTE_ARRAY again{uint8_t(index), 1};
            writer << boost::make_nvp("a", again) << boost::make_nvp("a", again);
            const DCL_BYTE_ARRAY moved = std::move(again);
            writer << boost::make_nvp("a", moved);
        }
    }
    std::istringstream input(stream.str());
    READER reader(input, flags);
    std::vector<DCL_BYTE_ARRAY> read(COUNT * 4), expected;
    for (DCL_BYTE_ARRAY& array : read) {
        reader >> boost::make_nvp("a", array);
    }
    for (int index = 0; index < COUNT; ++index) {
        expected.push_back({uint8_t(index)});
    }
    for (int index = 0; index < COUNT; ++index) {
        expected.insert(expected.end(), 3, {uint8_t(index), 1});
    }
    EXPECT_EQ(read, expected);
}

TEST(ByteArray, WritesAfterFreedArraysReadBack) {
    in_every_form([](auto form, unsigned int flags) {
        expect_writes_after_freed_ones_read_back<typename decltype(form)::WRITER, typename decltype(form)::READER>(
            flags);
    });
}

// A vector of arrays is written and freed, and then a pointer to a new array, which the allocator may place where the
// vector's array was: through shared pointers that live until the archive closes, unique pointers to heap temporaries
// and plain pointers. Each pointer must read back as an array of its own, with the bytes it pointed to, and the owning
// pointers must own what they read.
template <class WRITER, class READER>
void expect_pointers_after_freed_values_read_back(unsigned int flags) {
    constexpr int ROUNDS = 8;
    std::ostringstream stream;
    std::vector<std::shared_ptr<DCL_BYTE_ARRAY>> kept;
    std::vector<std::unique_ptr<DCL_BYTE_ARRAY>> pointed_to;
    {
        WRITER writer(stream, flags);
        for (int round = 0; round < ROUNDS; ++round) {
            {
                const std::vector<DCL_BYTE_ARRAY> values{{1}};
                writer << boost::make_nvp("v", values);
            }
            const auto& shared = kept.emplace_back(std::make_shared<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{2}));
            writer << boost::make_nvp("s", shared);
            {
                const std::vector<DCL_BYTE_ARRAY> values{{1}};
                writer << boost::make_nvp("v", values);
            }
            {
                const auto temporary = std::make_unique<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{3});
                writer << boost::make_nvp("u", temporary);
            }
            {
                const std::vector<DCL_BYTE_ARRAY> values{{1}};
                writer << boost::make_nvp("v", values);
            }
            const DCL_BYTE_ARRAY* const raw = pointed_to.emplace_back(new DCL_BYTE_ARRAY{4}).get();
            writer << boost::make_nvp("r", raw);
        }
    }
    std::istringstream input(stream.str());
    READER reader(input, flags);
    std::vector<std::vector<DCL_BYTE_ARRAY>> values(3 * ROUNDS);
    std::vector<std::shared_ptr<DCL_BYTE_ARRAY>> shared(ROUNDS);
    std::vector<std::unique_ptr<DCL_BYTE_ARRAY>> unique(ROUNDS), raw(ROUNDS);
    for (int round = 0; round < ROUNDS; ++round) {
        DCL_BYTE_ARRAY* plain = nullptr;
        reader >> boost::make_nvp("v", values[3 * round]) >> boost::make_nvp("s", shared[round]) >>
            boost::make_nvp("v", values[3 * round + 1]) >> boost::make_nvp("u", unique[round]) >>
            boost::make_nvp("v", values[3 * round + 2]) >> boost::make_nvp("r", plain);
        raw[round].reset(plain);
    }
    std::set<const DCL_BYTE_ARRAY*> by_value;
    for (const std::vector<DCL_BYTE_ARRAY>& read : values) {
        EXPECT_EQ(read, std::vector<DCL_BYTE_ARRAY>{{1}});
        by_value.insert(read.data());
    }
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(shared[round] && unique[round] && raw[round]);
        EXPECT_EQ(*shared[round], DCL_BYTE_ARRAY{2});
        EXPECT_EQ(*unique[round], DCL_BYTE_ARRAY{3});
        EXPECT_EQ(*raw[round], DCL_BYTE_ARRAY{4});
        for (const DCL_BYTE_ARRAY* pointer : {shared[round].get(), unique[round].get(), raw[round].get()}) {
            ASSERT_EQ(by_value.count(pointer), 0u) << "a pointer reads back as an array read by value";
        }
    }
}

TEST(ByteArray, PointersAfterFreedArraysReadBackAsTheirOwn) {
    in_every_form([](auto form, unsigned int flags) {
        // In a process of its own, since the owners of arrays that the reader did not make for them crash.
        const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([flags] {
            expect_pointers_after_freed_values_read_back<typename decltype(form)::WRITER,
                                                         typename decltype(form)::READER>(flags);
            std::fputs(testing::Test::HasFailure() ? "failed" : "read back", stdout);
        });
        EXPECT_THAT(child.out, testing::EndsWith("read back")) << child.exit_code << child.err;
    });
    // Archives on several threads at once, each told of the arrays that die on the others.
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([] {
            for (int round = 0; round < 20; ++round) {
                expect_pointers_after_freed_values_read_back<archive::binary_oarchive, archive::binary_iarchive>(0);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
}

// Takes whatever is written and keeps none of it.
class DISCARDING_BUFFER : public std::streambuf {
protected:
    std::streamsize xsputn(const char* /*bytes*/, std::streamsize count) override { return count; }
    int_type overflow(int_type byte) override { return traits_type::not_eof(byte); }
};

// A temporary written in a loop lies at one address each time, and each write after the first is a copy. The archive
// must not keep those copies' bytes: here 2 GiB are written in a process that may take 512 MiB more.
TEST(ByteArray, ATemporaryWrittenInALoopTakesNoMemoryForItsCopies) {
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([] {
        brenvox_testing::limit_address_space(uint64_t{512} << 20);
        DISCARDING_BUFFER discarded;
        archive::binary_oarchive writer(discarded);
        for (int round = 0; round < 512; ++round) {
            const DCL_BYTE_ARRAY temporary(std::vector<uint8_t>(4 << 20, uint8_t(round)));
            writer << temporary;
        }
        std::fputs("written", stdout);
    });
    EXPECT_EQ(child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code) + ": " + child.err,
              "written");
}

// Static arrays that an open archive knows die during the exit that another thread calls, and each tells the archive.
// The trial runs in a program of its own, as threads are not to be started in a fork of a process that has some.
TEST(ByteArray, AProcessEndsOnAnotherThreadWhileAnArchiveIsOpen) {
    if (std::getenv("DCL_EXIT_TRIAL") != nullptr) {
        static const DCL_BYTE_ARRAY known{1};
        static const auto pointed_to = std::make_unique<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{2});
        static std::atomic<int> written{0};
        std::thread ender([] {
            written.wait(0);
            std::exit(0);
        });
        ender.detach();
        DISCARDING_BUFFER discarded;
        archive::binary_oarchive writer(discarded);
        writer << known << pointed_to;
        written = 1;
        written.notify_one();
        for (;;) {
            written.wait(1);  // until the process ends
        }
    }
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_child(
        {"/proc/self/exe", "--gtest_filter=ByteArray.AProcessEndsOnAnotherThreadWhileAnArchiveIsOpen"},
        {.environment = {{"DCL_EXIT_TRIAL", "1"}}});
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_FALSE(child.timed_out);
}

// A fork taken while another thread has an array dying under an open archive: the child lets arrays die too, and
// must not wait for a thread that it does not have. Run in a program of its own, as the trial above.
TEST(ByteArray, AForkWhileArraysDieOnAnotherThreadLeavesTheChildFree) {
    if (std::getenv("DCL_FORK_TRIAL") != nullptr) {
        static std::atomic<bool> stop{false};
        std::thread dier([] {
            DISCARDING_BUFFER discarded;
            archive::binary_oarchive writer(discarded);
            const DCL_BYTE_ARRAY known{1};
            writer << known;
            while (!stop) {
                const DCL_BYTE_ARRAY dying{2};
            }
        });
        int hung = 0;
        for (int round = 0; round < 300; ++round) {
            const pid_t child = fork();
            if (child == 0) {
                { const DCL_BYTE_ARRAY dying{3}; }
                _exit(0);
            }
            int status = 0;
            pid_t ended = 0;
            for (int wait = 0; wait < 2000 && ended == 0; ++wait) {  // up to 10 s
                ended = waitpid(child, &status, WNOHANG);
                if (ended == 0) {
                    usleep(5000);
                }
            }
            if (ended == 0) {
                ++hung;
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
        }
        stop = true;
        dier.join();
        std::printf("hung children: %d", hung);
        std::exit(0);
    }
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_child(
        {"/proc/self/exe", "--gtest_filter=ByteArray.AForkWhileArraysDieOnAnotherThreadLeavesTheChildFree"},
        {.environment = {{"DCL_FORK_TRIAL", "1"}}});
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_THAT(child.out, testing::EndsWith("hung children: 0"));
}

// One archive written by two modules: this one writes arrays through shared pointers, the other only by value. Both
// must write arrays by one rule for tracking them, the rule that the archive states for their class.
TEST(ByteArray, ArraysWrittenByTwoModulesReadBack) {
    std::ostringstream stream;
    {
        archive::text_oarchive writer(stream);
        const auto shared = std::make_shared<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{1});
        const DCL_BYTE_ARRAY first{2, 3};
        const DCL_BYTE_ARRAY second{4};
        writer << shared;
        write_in_another_module(writer, first);
        write_in_another_module(writer, second);
        writer << shared << second;
    }
    std::istringstream input(stream.str());
    archive::text_iarchive reader(input);
    std::shared_ptr<DCL_BYTE_ARRAY> shared, again;
    DCL_BYTE_ARRAY first, second, second_again;
    reader >> shared >> first >> second >> again >> second_again;
    ASSERT_TRUE(shared);
    EXPECT_EQ(*shared, DCL_BYTE_ARRAY{1});
    EXPECT_EQ(first, (DCL_BYTE_ARRAY{2, 3}));
    EXPECT_EQ(second, DCL_BYTE_ARRAY{4});
    EXPECT_EQ(again, shared);
    EXPECT_EQ(second_again, DCL_BYTE_ARRAY{4});
}

std::string name_of(archive::archive_exception::exception_code code) {
    switch (code) {
        case archive::archive_exception::unregistered_class:
            return "unregistered class";
        case archive::archive_exception::pointer_conflict:
            return "pointer conflict";
        case archive::archive_exception::input_stream_error:
            return "input stream error";
        case archive::archive_exception::unsupported_class_version:
            return "unsupported class version";
        default:
            return "archive exception " + std::to_string(code);
    }
}

// What reading the samples from an archive ends in: the storages read ("-" for none, else the count of bytes) or the
// archive's exception. It runs in a child process, so that a reader that crashes ends only the child, whose exit
// status then shows it.
template <class READER>
std::string outcome_of_reading(const std::string& text) {
    const brenvox_testing::CHILD_RESULT child = brenvox_testing::run_forked([&] {
        std::string outcome;
        try {
            outcome = "read";
            for (const DCL_BYTE_ARRAY& sample : load_samples<READER>(text)) {
                // NOLINTNEXTLINE(readability-container-size-empty): no storage is not the same as no bytes
                const bool no_storage = sample == DCL_BYTE_ARRAY();
                outcome += no_storage ? " -" : " " + std::to_string(sample.size());
            }
        } catch (const archive::archive_exception& exception) {
            outcome = name_of(exception.code);
        }
        std::fputs(outcome.c_str(), stdout);
    });
    return child.exit_code == 0 ? child.out : "ended with " + std::to_string(child.exit_code);
}

std::string text_archive(const std::string& body) {
    return "22 serialization::archive 18 " + body;
}

// A text archive of three arrays reads its class information and its class ids, object ids and versions in this
// order: array (tracking, version), member (tracking, version), the pointer's class id, then for a storage seen the
// first time its tracking and version, its object id if tracked, and its bytes (count, item version, bytes).
TEST(ByteArray, ChecksWhatAnArchiveSaysOfItsClassesAndObjects) {
    const struct {
        const char* what;
        std::string text;
        const char* outcome;
    } cases[] = {
        {"as written", "0 0 0 0 -1 2 1 0\n0 0 0 2\n1 5 0 0 60 32 10 255\n", "read - 0 5"},
        {"a class id below that of a null pointer", "0 0 0 0 -5 1 0 0 1 0 7", "unregistered class"},
        {"a class id beyond the classes read, then the storage's own", "0 0 0 0 32767 1 0 0 0 0 2",
         "unregistered class"},
        {"the array's own class for a storage", "0 0 0 0 2 1 0 0 0 0 0 -1", "unregistered class"},
        {"a tracked member, named again by its object id", "0 0 1 0 0 2 1 0 1 1 0 7 0 2 -1", "input stream error"},
        {"a count of bytes beyond the data", "0 0 0 0 2 1 0 0 1000000000000 0 7", "input stream error"},
        {"a storage of a later version", "0 0 0 0 2 1 1 0 0 0 -1 -1", "unsupported class version"},
        {"an array of a later version", "0 1 0 0 -1 -1 -1", "unsupported class version"},
        {"a member of a later version", "0 0 0 1 -1 -1 -1", "unsupported class version"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(outcome_of_reading<archive::text_iarchive>(text_archive(each.text)), each.outcome) << each.what;
    }
}

// The same checks hold where class information is stored as binary numbers and as XML attributes.
TEST(ByteArray, RefusesBadClassInformationInEveryArchive) {
    const std::string binary = save_samples<archive::binary_oarchive>();
    // The member's tracking flag (one byte) and version (four) come just before the null pointer's class id; the next
    // array's object id, where this program tracks arrays, comes before the storage's.
    const size_t null_pointer = binary.find("\xff\xff"s);
    const size_t storage_class = binary.find("\x02\x00"s, null_pointer);
    ASSERT_NE(storage_class, std::string::npos);
    std::string bad_class = binary;
    bad_class.replace(storage_class, 2, "\x00\x80"s);  // -32768
    EXPECT_EQ(outcome_of_reading<archive::binary_iarchive>(bad_class), "unregistered class");
    std::string bad_flag = binary;
    bad_flag[null_pointer - 5] = 7;
    EXPECT_EQ(outcome_of_reading<archive::binary_iarchive>(bad_flag), "input stream error");

    std::string xml = save_samples<archive::xml_oarchive>();
    const size_t storage = xml.find("<tx class_id=\"2\"");
    ASSERT_NE(storage, std::string::npos);
    xml.replace(storage + 4, 12, "class_id=\"-7\"");
    EXPECT_EQ(outcome_of_reading<archive::xml_iarchive>(xml), "unregistered class");
}

// A caller's class that holds arrays beside pointers of its own, which the archive numbers among the arrays' classes
// and objects: a class met before the first storage, and classes met only after storages with bytes.
struct NOTE {
    int value = 0;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive& BOOST_NVP(value);
    }
};

struct LABEL {
    std::string text;
    DCL_BYTE_ARRAY bytes;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive& BOOST_NVP(text) & BOOST_NVP(bytes);
    }
};

struct HOLDER {
    DCL_BYTE_ARRAY first;
    std::shared_ptr<NOTE> note;
    DCL_BYTE_ARRAY second;
    std::shared_ptr<NOTE> same_note;
    std::vector<DCL_BYTE_ARRAY> more;
    std::unique_ptr<LABEL> label;
    std::shared_ptr<DCL_BYTE_ARRAY> shared;
    std::vector<uint8_t> plain;

    template <class ARCHIVE>
    void serialize(ARCHIVE& archive, unsigned int /*version*/) {
        archive& BOOST_NVP(first) & BOOST_NVP(note) & BOOST_NVP(second) & BOOST_NVP(same_note) & BOOST_NVP(more) &
            BOOST_NVP(label) & BOOST_NVP(shared) & BOOST_NVP(plain);
    }
};

template <class WRITER, class READER>
void expect_holder_read_back(unsigned int flags) {
    HOLDER holder{.first = {},
                  .note = std::make_shared<NOTE>(NOTE{7}),
                  .second = {1, 2, 3},
                  .same_note = {},
                  .more = {NO_BYTES, {4}, {}},
                  .label = std::make_unique<LABEL>(LABEL{"late", {5, 6}}),
                  .shared = std::make_shared<DCL_BYTE_ARRAY>(DCL_BYTE_ARRAY{8}),
                  .plain = {9, 10}};
    holder.same_note = holder.note;
    std::ostringstream out;
    {
        WRITER writer(out, flags);
        writer << BOOST_NVP(holder);
    }
    std::istringstream in(out.str());
    READER reader(in, flags);
    HOLDER loaded;
    reader >> boost::make_nvp("holder", loaded);
    EXPECT_EQ(loaded.first, DCL_BYTE_ARRAY());
    ASSERT_TRUE(loaded.note);
    EXPECT_EQ(loaded.note->value, 7);
    EXPECT_EQ(loaded.same_note, loaded.note);
    EXPECT_EQ(loaded.second, (DCL_BYTE_ARRAY{1, 2, 3}));
    EXPECT_THAT(loaded.more, testing::ElementsAre(NO_BYTES, DCL_BYTE_ARRAY{4}, DCL_BYTE_ARRAY()));
    ASSERT_TRUE(loaded.label);
    EXPECT_EQ(loaded.label->text, "late");
    EXPECT_EQ(loaded.label->bytes, (DCL_BYTE_ARRAY{5, 6}));
    ASSERT_TRUE(loaded.shared);
    EXPECT_EQ(*loaded.shared, DCL_BYTE_ARRAY{8});
    EXPECT_EQ(loaded.plain, (std::vector<uint8_t>{9, 10}));
}

TEST(ByteArray, KeepsTheClassesAndObjectsOfTheArchiveAroundIt) {
    in_every_form([](auto form, unsigned int flags) {
        expect_holder_read_back<typename decltype(form)::WRITER, typename decltype(form)::READER>(flags);
    });
}

// The samples as earlier versions wrote them in a program that also writes arrays through pointers, as this one does:
// the array's class tracked, and an object id before each array and each storage.
TEST(ByteArray, WritesArraysInTheFormOfEarlierVersions) {
    EXPECT_EQ(save_samples<archive::text_oarchive>(),
              "22 serialization::archive 18 1 0\n0 0 0 -1\n1 2 1 0\n2 0 0\n3 2\n4 5 0 0 60 32 10 255\n");
}

TEST(ByteArray, SurvivesEveryArchiveAndRefusesACutOne) {
    expect_round_trip<archive::binary_oarchive, archive::binary_iarchive>(2);
    expect_round_trip<archive::text_oarchive, archive::text_iarchive>(6);
    expect_round_trip<archive::xml_oarchive, archive::xml_iarchive>(90);
    EXPECT_THAT(brenvox_testing::output_of({"xmllint", "--xpath", "sum(//sample/m_data/tx/m_vector/item)", "-"},
                                           {.input = save_samples<archive::xml_oarchive>()}),
                testing::StartsWith("357"));
}

}  // namespace
