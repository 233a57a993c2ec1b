// Segments of the persistent object database, in every codec, holding a small graph of classes with fields of every
// form: texts, containers, owned objects, shared pointers, bit fields and arrays stored bitwise, and a tree whose nodes
// hold their children by value, which a damaged count can nest as deep as the input goes.
//
// A read that fails keeps the objects it made, so they come from a chunk allocator, and the target runs without the
// leak checker. "<program> -write_seeds=<folder>" writes the seed corpus.
#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/h/pdb_classid_sys.h"
#include "trelk/nuk/mem/mem_chunk_alloc.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"
#include "trelk/nuk/pdb/pdb_io.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

struct CELL;

struct NET {
    PDB_CLASS(NET, PDB_ODB_SEG_BASE);
    int16_t id = 0;
    CELL* driver = nullptr;
};

struct CELL : PDB_VIRTUAL_OBJECT {
    PDB_VIRTUAL_CLASS(CELL, PDB_ODB_SEG_BASE);
    std::string name;
    int32_t width = 0;
    std::vector<int32_t> pins;
    std::list<std::string> notes;
    std::map<int32_t, std::string> properties;
    std::unique_ptr<std::string> comment;
    CELL* next = nullptr;
    std::vector<CELL*> fanout;
    NET* net = nullptr;
};

struct MACRO : CELL {
    PDB_VIRTUAL_CLASS(MACRO, PDB_ODB_SEG_BASE);
    bool flat = false;
    uint32_t level = 0;
    CELL* inner = nullptr;  // stored in place
};

// Children held by value, in a vector and in a list.
struct BRANCH {
    PDB_CLASS(BRANCH, PDB_ODB_SEG_BASE);
    int32_t value = 0;
    std::vector<BRANCH> kids;
    std::list<BRANCH> more;
};

struct CHUNKS : MEM_UTILS_CHUNK_ALLOC {
    ~CHUNKS() { chunk_free_memory(); }
};

}  // namespace

PDB_REGISTER_CHUNK_ALLOCATED_CLASS(NET, NET, 0x46520001);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(CELL, CELL, 0x46520002);
PDB_REGISTER_CHUNK_ALLOCATED_CLASS(MACRO, CELL, 0x46520003);
PDB_REGISTER_CLASS(BRANCH, BRANCH, 0x46520004);

void BRANCH::operator<<(ODB_SEGMENT& segment) {
    PDB_FIELD(segment, value);
    PDB_FIELD(segment, kids);
    PDB_FIELD(segment, more);
}

void NET::operator<<(ODB_SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, id);
    PDB_FIELD(segment, driver);
}

void CELL::operator<<(ODB_SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, name);
    PDB_BIT_FIELD(segment, width, 20);
    PDB_FIELD(segment, pins);
    PDB_FIELD(segment, notes);
    PDB_FIELD(segment, properties);
    PDB_OWNED_FIELD(segment, comment);
    PDB_FIELD(segment, next);
    PDB_FIELD(segment, fanout);
    PDB_FIELD(segment, net);
}

void MACRO::operator<<(ODB_SEGMENT& segment) {
    PDB_BASE_PART(segment, CELL);
    PDB_BYTE_FIELD(segment, flat);
    PDB_FIELD(segment, level);
    PDB_OWNED_FIELD(segment, inner);
}

namespace {

// The root, then loose values and two arrays of nets, one of them bitwise.
struct CONTENT {
    CELL* root = nullptr;
    std::vector<std::byte> bytes;
    char* text = nullptr;
    void* nets = nullptr;
    void* bitwise_nets = nullptr;
    uint32_t net_count = 0;
    BRANCH tree;
};

thread_local CONTENT* t_content = nullptr;

void transfer(ODB_SEGMENT& segment) {
    CONTENT& content = *t_content;
    pdb_xfr(segment, content.root);
    pdb_xfr(segment, content.tree);
    uint32_t byte_count = static_cast<uint32_t>(content.bytes.size());
    segment.xfr(byte_count);
    if (segment.is_reading()) {
        if (byte_count > 4096) {
            return;  // the caller knows how many it expects
        }
        content.bytes.resize(byte_count);
    }
    segment.xfr_bytes(content.bytes);
    segment.xfr_c_str(content.text);
    (void)segment.xfr_field(int64_t{-3}, 33);
    segment.xfr(content.net_count);
    const uint32_t count = std::min<uint32_t>(content.net_count, 64);
    segment.xfr_object_array(content.nets, NET::s_thunk, count, true, false);
    segment.xfr_object_array(content.bitwise_nets, NET::s_thunk, count, true, true);
}

void write_seeds(const std::string& folder) {
    NET nets[2];
    nets[0].id = 7;
    nets[1].id = -1;
    MACRO top;
    CELL leaf;
    CELL inner;
    top.name = "top";
    top.width = 12;
    top.pins = {1, 2, 3};
    top.notes = {"a", "bc"};
    top.properties = {{1, "x"}, {2, "yz"}};
    top.comment = std::make_unique<std::string>("made for the fuzzer");
    top.next = &leaf;
    top.fanout = {&leaf, &top};
    top.net = &nets[0];
    top.flat = true;
    top.level = 3;
    inner.name = "inner";
    top.inner = &inner;
    leaf.name = "leaf";
    leaf.next = &top;
    leaf.net = &nets[1];
    nets[0].driver = &top;
    char text[] = "loose text";
    CONTENT content{&top, {std::byte{1}, std::byte{2}}, text, nets, nets, 2};
    content.tree.value = 1;
    content.tree.kids.resize(2);
    content.tree.kids[1].more.resize(1);
    content.tree.kids[1].more.front().kids.resize(1);
    content.tree.more.resize(1);
    t_content = &content;
    for (const CODEC& codec : CODECS) {
        fuzz_write_seed(folder, codec.name, write_segment(transfer, codec));
    }
    top.inner = nullptr;  // not ours to delete
}

}  // namespace

// The objects of a read live in chunks, which free memory without destroying what it holds.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHUNKS chunks;
    CONTENT content;
    t_content = &content;
    try {
        read_segment(std::string(fuzz_text(data, size)), transfer, &chunks);
    } catch (const BRENVOX_EXCEPTION&) {
    }
    delete[] content.text;
    return 0;
}
