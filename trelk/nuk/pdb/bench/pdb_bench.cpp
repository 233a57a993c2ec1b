#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <array>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/vector.hpp>
#include <fstream>
#include <random>
#include <unordered_map>

#include "testing/benchmark.h"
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
using brenvox_testing::RATIO_CASE;

constexpr int VALUES = 10'000'000;
constexpr size_t NODES = 1'000'000;
constexpr uint32_t CHUNK = 1 << 16;
constexpr size_t BYTES = 512 * CHUNK;

BENCHMARK_BODY timed(
    void (*action)(), void (*prepare)() = [] {}) {
    return [=](benchmark::State& state) {
        prepare();
        for (auto _ : state) {
            action();
        }
    };
}

void write_synced(const void* data, size_t size) {
    const int file = open("plain", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    benchmark::DoNotOptimize(write(file, data, size));
    fsync(file);
    close(file);
}

// ---- Single values ----

struct APPENDER {
    virtual void append(int& value) { values.push_back(value); }
    std::vector<int> values;
};

void xfr_values(PDB_BASE_SEGMENT& segment) {
    for (int count = 0; count < VALUES; ++count) {
        int value = count;
        segment.xfr(value);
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
void read_values() {
    read_from(PDB_ARCHIVE("values"), xfr_values);
}

const RATIO_CASE writing_values("write 10 million values", 2, timed(write_values), timed(append_values));
const RATIO_CASE reading_values("read 10 million values", 2, timed(read_values, write_values), timed(append_values));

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

const RATIO_CASE writing_run("write 32 MiB", 1.2, timed(write_run, write_run), timed(write_plain));
const RATIO_CASE reading_run("read 32 MiB", 1.2, timed(read_run, write_run), timed(read_plain, write_plain));
const RATIO_CASE compressing_run("write 32 MiB with zstd", 1.2, timed(compress_run), timed(compress_plain));

// ---- Graphs ----

using GRAPH = std::vector<NODE*>;

// Links lead to earlier nodes, which keeps an archive that recurses within its stack.
GRAPH& graph() {
    static GRAPH nodes = [] {
        GRAPH made;
        for (std::mt19937 random; made.size() < NODES;) {
            made.push_back(new NODE);
            std::ranges::generate(made.back()->links, [&] { return made[random() % made.size()]; });
        }
        return made;
    }();
    return nodes;
}

void with_new_graph(void (*fill)(GRAPH&)) {
    GRAPH nodes;
    fill(nodes);
    for (const NODE* node : nodes) {
        delete node;
    }
}

void write_graph() {
    write_to(PDB_ARCHIVE("graph"), [](ODB_SEGMENT& segment) { pdb_xfr(segment, graph()); });
}

void read_graph() {
    with_new_graph(
        [](GRAPH& nodes) { read_from(PDB_ARCHIVE("graph"), [&](ODB_SEGMENT& segment) { pdb_xfr(segment, nodes); }); });
}

void walk_graph() {
    std::unordered_map<void*, uint32_t> ids;
    for (NODE* node : graph()) {
        ids.try_emplace(node, ids.size());
        for (NODE* link : node->links) {
            benchmark::DoNotOptimize(ids.try_emplace(link, ids.size()).first->second);
        }
    }
}

void allocate_graph() {
    with_new_graph([](GRAPH& nodes) { std::generate_n(std::back_inserter(nodes), NODES, [] { return new NODE; }); });
}

void round_trip() {
    write_graph();
    read_graph();
}

void boost_round_trip() {
    std::ostringstream stream;
    boost::archive::binary_oarchive(stream) << graph();
    write_synced(stream.view().data(), stream.view().size());
    with_new_graph([](GRAPH& nodes) {
        std::ifstream file("plain");
        boost::archive::binary_iarchive(file) >> nodes;
    });
}

const RATIO_CASE writing_graph("write a million objects", 1.5, timed(write_graph, [] { graph(); }), timed(walk_graph));
const RATIO_CASE reading_graph("read a million objects", 3, timed(read_graph, write_graph), timed(allocate_graph));
const RATIO_CASE both_ways("a million objects both ways", 0.5, timed(round_trip), timed(boost_round_trip));

}  // namespace
