#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <array>
#include <bit>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/vector.hpp>
#include <fstream>
#include <functional>
#include <random>
#include <unordered_map>

#include "testing/benchmark.h"
#include "testing/files.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

struct NODE {
    PDB_CLASS(NODE, PDB_ODB_SEG_BASE);

    std::array<NODE*, 4> links{};
};

PDB_REGISTER_CLASS(NODE, NODE, 1);

void NODE::operator<<(ODB_SEGMENT& segment) {
    for (NODE*& link : links) {
        pdb_xfr(segment, link);
    }
}

namespace boost::serialization {
template <class ARCHIVE>
void serialize(ARCHIVE& archive, NODE& node, unsigned /*version*/) {
    for (NODE*& link : node.links) {
        archive& link;
    }
}
}  // namespace boost::serialization

namespace {

using brenvox_testing::BENCHMARK_BODY;
using brenvox_testing::benchmark_check;
using brenvox_testing::RATIO_CASE;

constexpr int VALUES = 10'000'000;
constexpr uint32_t CHUNK = 1 << 16;
constexpr size_t BYTES = 512 * CHUNK;

// The check runs after the timing and fails the round when the action's result is wrong.
BENCHMARK_BODY timed(
    void (*action)(), void (*prepare)() = [] {}, bool (*check)() = [] { return true; }) {
    return [=](benchmark::State& state) {
        prepare();
        for (auto _ : state) {
            action();
        }
        benchmark_check(state, check(), "what was written or read");
    };
}

// Counts the files written by hand that failed.
int failed_writes_by_hand = 0;

// How a careful programmer replaces the file "plain", with the durability that our archive has: the bytes written to a
// file beside it, a sync, the rename over it and a sync of the directory.
template <typename FILL>
void replace_plain(FILL fill) {
    const int file = open("plain.new", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = file >= 0 && fill(file);
    written = written && fsync(file) == 0;
    written = (file < 0 || close(file) == 0) && written;
    written = written && rename("plain.new", "plain") == 0;
    const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    written = written && directory >= 0 && fsync(directory) == 0;
    if (directory >= 0) {
        close(directory);
    }
    failed_writes_by_hand += written ? 0 : 1;
}

bool write_all(int file, const void* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t count = write(file, static_cast<const char*>(data) + done, size - done);
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

void write_synced(const void* data, size_t size) {
    replace_plain([&](int file) { return write_all(file, data, size); });
}

// ---- Single values ----

struct APPENDER {
    virtual void append(int& value) { values.push_back(value); }
    std::vector<int> values;
};

// Counts the values that a read gets wrong.
int wrong_values = 0;

void xfr_values(PDB_BASE_SEGMENT& segment) {
    for (int count = 0; count < VALUES; ++count) {
        int value = count;
        segment.xfr(value);
        wrong_values += value != count ? 1 : 0;
    }
}

void append_values() {
    APPENDER appender;
    appender.values.reserve(VALUES);
    APPENDER* opaque = &appender;
    benchmark::DoNotOptimize(opaque);
    for (int value = 0; value < VALUES; ++value) {
        opaque->append(value);
    }
}

void write_values() {
    write_to(PDB_ARCHIVE("values"), xfr_values);
}

// The same values written by hand in 1 MiB writes.
void write_values_by_hand() {
    replace_plain([](int file) {
        constexpr size_t BUFFER_VALUES = (1 << 20) / sizeof(int);
        std::vector<int> buffer;
        buffer.reserve(BUFFER_VALUES);
        bool written = true;
        for (int value = 0; value < VALUES && written; ++value) {
            buffer.push_back(value);
            if (buffer.size() == BUFFER_VALUES || value + 1 == VALUES) {
                written = write_all(file, buffer.data(), buffer.size() * sizeof(int));
                buffer.clear();
            }
        }
        return written;
    });
}

bool values_written_by_hand() {
    write_values_by_hand();
    const std::string file = brenvox_testing::read_file("plain");
    if (failed_writes_by_hand != 0 || file.size() != VALUES * sizeof(int)) {
        return false;
    }
    for (int value = 0; value < VALUES; ++value) {
        if (value_at<int>(file, value * sizeof(int)) != value) {
            return false;
        }
    }
    return true;
}
void read_values() {
    read_from(PDB_ARCHIVE("values"), xfr_values);
}

bool values_read_back() {
    wrong_values = 0;
    read_values();
    return wrong_values == 0;
}

bool values_appended() {
    APPENDER appender;
    appender.append(*std::make_unique<int>(7));
    return appender.values == std::vector{7};
}

const RATIO_CASE writing_values("write 10 million values / written by hand, synced and renamed", 1.1,
                                timed(
                                    write_values, [] {}, values_read_back),
                                timed(
                                    write_values_by_hand, [] {}, values_written_by_hand),
                                brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);
// A baseline that writes no file at all: what the transfers cost beside the kernel's part.
const RATIO_CASE writing_values_to_memory("write 10 million values / appended to memory", 2,
                                          timed(
                                              write_values, [] {}, values_read_back),
                                          timed(
                                              append_values, [] {}, values_appended),
                                          brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE reading_values("read 10 million values", 2, timed(read_values, write_values, values_read_back),
                                timed(
                                    append_values, [] {}, values_appended));

// ---- Runs of bytes, as bitwise arrays are ----

std::vector<std::byte>& bytes() {
    static std::vector<std::byte> data = [] {
        std::vector<std::byte> made(BYTES);
        std::ranges::generate(made, [random = std::mt19937()]() mutable { return std::byte(random() % 16); });
        return made;
    }();
    return data;
}

void xfr_run(PDB_BASE_SEGMENT& segment) {
    segment.xfr_bytes(bytes());
}
void write_run() {
    write_to(PDB_ARCHIVE("run"), xfr_run);
}
void read_run() {
    read_from(PDB_ARCHIVE("run"), xfr_run);
}
void compress_run() {
    write_to(PDB_ARCHIVE("run"), xfr_run, {CLW_ZSTD_COMPRESSION, 1, CHUNK});
}
void write_plain() {
    write_synced(bytes().data(), BYTES);
}
void read_plain() {
    std::ifstream("plain").read(reinterpret_cast<char*>(bytes().data()), BYTES);
}

void compress_plain();

// Reads into a buffer of its own, so that a read that did nothing leaves a difference.
bool run_reads_back(void (*read)()) {
    const std::vector<std::byte> written = bytes();
    std::ranges::fill(bytes(), std::byte(0xff));
    read();
    const bool same = bytes() == written;
    bytes() = written;
    return same;
}

bool run_read_back() {
    return run_reads_back(read_run);
}

bool plain_read_back() {
    return run_reads_back(read_plain);
}

bool compressed_run_read_back() {
    compress_run();
    return run_reads_back(read_run);
}

// The blocks written must decompress to the bytes.
bool compressed_plain_read_back() {
    compress_plain();
    const std::string file = brenvox_testing::read_file("plain");
    std::vector<std::byte> read(BYTES);
    size_t offset = 0;
    for (size_t start = 0; start < BYTES; start += CHUNK) {
        const size_t frame = ZSTD_findFrameCompressedSize(file.data() + offset, file.size() - offset);
        if (ZSTD_isError(frame) || ZSTD_decompress(&read[start], CHUNK, file.data() + offset, frame) != CHUNK) {
            return false;
        }
        offset += frame;
    }
    return read == bytes();
}

void compress_plain() {
    static std::vector<char> blocks(2 * BYTES);
    ZSTD_CCtx* const context = ZSTD_createCCtx();
    size_t size = 0;
    for (size_t start = 0; start < BYTES; start += CHUNK) {
        size += ZSTD_compressCCtx(context, &blocks[size], blocks.size() - size, &bytes()[start], CHUNK, 1);
    }
    ZSTD_freeCCtx(context);
    write_synced(blocks.data(), size);
}

const RATIO_CASE writing_run("write 32 MiB", 1.2, timed(write_run, write_run, run_read_back),
                             timed(
                                 write_plain, [] {}, plain_read_back),
                             brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);
const RATIO_CASE reading_run("read 32 MiB", 1.2, timed(read_run, write_run, run_read_back),
                             timed(read_plain, write_plain, plain_read_back));
const RATIO_CASE compressing_run("write 32 MiB with zstd", 1.2,
                                 timed(
                                     compress_run, [] {}, compressed_run_read_back),
                                 timed(
                                     compress_plain, [] {}, compressed_plain_read_back),
                                 brenvox_testing::ROUND_START::CACHE_WRITTEN_BACK);

// ---- Graphs ----

using GRAPH = std::vector<NODE*>;

// A graph of nodes whose links lead to earlier nodes at random, which keeps an archive that recurses within its stack,
// and the number of the node that each link leads to, four a node.
struct NUMBERED_GRAPH {
    GRAPH nodes;
    std::vector<uint32_t> links;
};

// One graph at a time is kept: that of the size last asked for.
const NUMBERED_GRAPH& graph(size_t count) {
    static NUMBERED_GRAPH made;
    if (made.nodes.size() != count) {
        for (const NODE* node : made.nodes) {
            delete node;
        }
        made = {};
        made.nodes.reserve(count);
        made.links.reserve(4 * count);
        for (std::mt19937 random; made.nodes.size() < count;) {
            NODE* const node = made.nodes.emplace_back(new NODE);
            for (NODE*& link : node->links) {
                link = made.nodes[made.links.emplace_back(random() % made.nodes.size())];
            }
        }
    }
    return made;
}

// As many nodes, and each node's links lead to the nodes of the same numbers.
bool same_shape(const GRAPH& read) {
    const NUMBERED_GRAPH& original = graph(read.size());
    for (size_t id = 0; id < read.size(); ++id) {
        for (size_t link = 0; link < 4; ++link) {
            if (read[id]->links[link] != read[original.links[4 * id + link]]) {
                return false;
            }
        }
    }
    return true;
}

// Fills a graph and checks it against the original of `count` nodes, outside any timing when the check is given, then
// frees it.
void with_new_graph(size_t count, const std::function<void(GRAPH&)>& fill, bool* same_as_original = nullptr) {
    GRAPH nodes;
    fill(nodes);
    if (same_as_original != nullptr) {
        *same_as_original = nodes.size() == count && same_shape(nodes);
    }
    for (const NODE* node : nodes) {
        delete node;
    }
}

// Whether a reader fills a graph of the original's shape.
bool reads_back(size_t count, void (*fill)(GRAPH&)) {
    bool same = false;
    with_new_graph(count, fill, &same);
    return same;
}

BENCHMARK_BODY timed_graph(size_t count, std::function<void(size_t)> action, std::function<void(size_t)> prepare,
                           std::function<bool(size_t)> check) {
    return [=](benchmark::State& state) {
        graph(count);
        prepare(count);
        for (auto _ : state) {
            action(count);
        }
        benchmark_check(state, check(count), "what was written or read");
    };
}

// ---- Graphs: ours ----

void write_graph(size_t count) {
    write_to(PDB_ARCHIVE("graph"),
             [&](ODB_SEGMENT& segment) { pdb_xfr(segment, const_cast<GRAPH&>(graph(count).nodes)); });
}

void read_graph_into(GRAPH& nodes) {
    read_from(PDB_ARCHIVE("graph"), [&](ODB_SEGMENT& segment) { pdb_xfr(segment, nodes); });
}

void read_graph(size_t count) {
    with_new_graph(count, read_graph_into);
}

bool graph_read_back(size_t count) {
    return reads_back(count, read_graph_into);
}

bool graph_written(size_t count) {
    write_graph(count);
    return graph_read_back(count);
}

void round_trip(size_t count) {
    write_graph(count);
    read_graph(count);
}

void allocate_graph(size_t count) {
    with_new_graph(count,
                   [&](GRAPH& nodes) { std::generate_n(std::back_inserter(nodes), count, [] { return new NODE; }); });
}

// ---- Graphs: by hand ----

// Numbers the nodes as a careful programmer would: an open table of twice as many slots as nodes, a power of two,
// probed linearly from a multiplicative hash of the address.
class FLAT_NUMBERS {
public:
    explicit FLAT_NUMBERS(size_t count)
        : m_bits(static_cast<unsigned>(std::bit_width(std::max<size_t>(2 * count, 2) - 1))),
          m_slots(size_t{1} << m_bits) {}

    void add(const NODE* node, uint32_t number) {
        size_t place = slot_of(node);
        while (m_slots[place].node != nullptr) {
            place = (place + 1) & (m_slots.size() - 1);
        }
        m_slots[place] = {node, number};
    }

    uint32_t find(const NODE* node) const {
        for (size_t place = slot_of(node);; place = (place + 1) & (m_slots.size() - 1)) {
            if (m_slots[place].node == node) {
                return m_slots[place].number;
            }
        }
    }

private:
    struct SLOT {
        const NODE* node = nullptr;
        uint32_t number = 0;
    };

    size_t slot_of(const NODE* node) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(node) * 0x9E3779B97F4A7C15) >> (64 - m_bits));
    }

    unsigned m_bits;
    std::vector<SLOT> m_slots;
};

// The count, then four numbers a node, written and synced.
template <class NUMBERS>
void hand_written_write(size_t count) {
    const GRAPH& nodes = graph(count).nodes;
    NUMBERS ids(nodes.size());
    for (size_t id = 0; id < nodes.size(); ++id) {
        ids.add(nodes[id], static_cast<uint32_t>(id));
    }
    std::vector<uint32_t> numbers;
    numbers.reserve(4 * nodes.size() + 1);
    numbers.push_back(static_cast<uint32_t>(nodes.size()));
    for (const NODE* node : nodes) {
        for (const NODE* link : node->links) {
            numbers.push_back(ids.find(link));
        }
    }
    write_synced(numbers.data(), numbers.size() * sizeof(uint32_t));
}

// The same with the nodes numbered in a std::unordered_map.
class HASHED_NUMBERS {
public:
    explicit HASHED_NUMBERS(size_t count) { m_ids.reserve(count); }
    void add(const NODE* node, uint32_t number) { m_ids.emplace(node, number); }
    uint32_t find(const NODE* node) const { return m_ids.find(node)->second; }

private:
    std::unordered_map<const NODE*, uint32_t> m_ids;
};

// Every node allocated, then linked by its numbers.
void hand_written_read_into(GRAPH& nodes) {
    const int file = open("plain", O_RDONLY | O_CLOEXEC);
    uint32_t count = 0;
    if (read(file, &count, sizeof count) == sizeof count) {
        std::vector<uint32_t> numbers(4 * size_t{count});
        const auto size = static_cast<ssize_t>(numbers.size() * sizeof(uint32_t));
        if (read(file, numbers.data(), size) == size) {
            std::generate_n(std::back_inserter(nodes), count, [] { return new NODE; });
            for (size_t id = 0; id < count; ++id) {
                for (size_t link = 0; link < 4; ++link) {
                    nodes[id]->links[link] = nodes[numbers[4 * id + link]];
                }
            }
        }
    }
    close(file);
}

void hand_written_read(size_t count) {
    with_new_graph(count, hand_written_read_into);
}

bool hand_written_read_back(size_t count) {
    return reads_back(count, hand_written_read_into);
}

template <class NUMBERS>
bool hand_written_written(size_t count) {
    hand_written_write<NUMBERS>(count);
    return failed_writes_by_hand == 0 && hand_written_read_back(count);
}

template <class NUMBERS>
void hand_written_round_trip(size_t count) {
    hand_written_write<NUMBERS>(count);
    hand_written_read(count);
}

void boost_write(size_t count) {
    std::ostringstream stream;
    boost::archive::binary_oarchive(stream) << graph(count).nodes;
    write_synced(stream.view().data(), stream.view().size());
}

void boost_read_into(GRAPH& nodes) {
    std::ifstream file("plain");
    boost::archive::binary_iarchive(file) >> nodes;
}

void boost_round_trip(size_t count) {
    boost_write(count);
    with_new_graph(count, boost_read_into);
}

bool boost_read_back(size_t count) {
    boost_write(count);
    return reads_back(count, boost_read_into);
}

void nothing(size_t /*count*/) {}

// ---- Graphs: the cases ----

constexpr size_t GRAPH_SIZES[] = {100'000, 1'000'000, 10'000'000};

std::string objects(size_t count) {
    return count == 100'000 ? "100,000 objects" : count == 1'000'000 ? "a million objects" : "10 million objects";
}

struct GRAPH_CASES {
    GRAPH_CASES() {
        using brenvox_testing::ROUND_START;
        constexpr auto WRITTEN_BACK = ROUND_START::CACHE_WRITTEN_BACK;
        for (const size_t count : GRAPH_SIZES) {
            cases.emplace_back(
                "write " + objects(count) + " / a hand-written writer", 1.5,
                timed_graph(count, write_graph, nothing, graph_written),
                timed_graph(count, hand_written_write<FLAT_NUMBERS>, nothing, hand_written_written<FLAT_NUMBERS>),
                WRITTEN_BACK);
        }
        for (const size_t count : GRAPH_SIZES) {
            cases.emplace_back(
                "read " + objects(count) + " / a hand-written reader", 2,
                timed_graph(count, read_graph, write_graph, graph_read_back),
                timed_graph(count, hand_written_read, hand_written_write<FLAT_NUMBERS>, hand_written_read_back));
        }
        // Allocating the nodes is the least that any reader does.
        cases.emplace_back("read a million objects / allocating them only", 3,
                           timed_graph(1'000'000, read_graph, write_graph, graph_read_back),
                           timed_graph(1'000'000, allocate_graph, nothing, [](size_t) { return true; }));
        for (const size_t count : GRAPH_SIZES) {
            cases.emplace_back(
                objects(count) + " both ways / a hand-written writer and reader", 1.3,
                timed_graph(count, round_trip, nothing, graph_written),
                timed_graph(count, hand_written_round_trip<FLAT_NUMBERS>, nothing, hand_written_written<FLAT_NUMBERS>),
                WRITTEN_BACK);
        }
        // The hand-written side as it was first written, with its nodes numbered in a std::unordered_map.
        cases.emplace_back("a million objects both ways / hand-written, numbered in a hash map", 1.3,
                           timed_graph(1'000'000, round_trip, nothing, graph_written),
                           timed_graph(1'000'000, hand_written_round_trip<HASHED_NUMBERS>, nothing,
                                       hand_written_written<HASHED_NUMBERS>),
                           WRITTEN_BACK);
        // Boost's time per object grows with the graph, so this row flatters us; it stays as a peer.
        cases.emplace_back("a million objects both ways / Boost serialization", 0.5,
                           timed_graph(1'000'000, round_trip, nothing, graph_written),
                           timed_graph(1'000'000, boost_round_trip, nothing, boost_read_back), WRITTEN_BACK);
    }

    std::vector<RATIO_CASE> cases;
};

const GRAPH_CASES graph_cases;

}  // namespace
