// A program for the tests that need a process of their own:
//
//     pdb_probe                              writes and reads a.odb
//     pdb_probe share <library> <library>    shows how two libraries that register std::string share the class
//     pdb_probe gauges <library> <library>   two copies of the gauge library, loaded for all, unloaded in both orders
//     pdb_probe return-while-writing         returns from main while another thread is inside a transfer
//     pdb_probe return-while-busy            the same while that thread writes objects without end
//     pdb_probe exit-while-writing           the same with exit(4) from a third thread
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

#include "trelk/nuk/pdb/tests/pdb_test_support.h"
#include "trelk/nuk/pdb/tests/programs/gauge_libraries.h"

// A class of the program itself, whose record is among the last built and the first destroyed.
struct DIAL {
    PDB_CLASS(DIAL, PDB_ODB_SEG_BASE);
    int32_t turns = 0;
};

namespace {

void* load(const char* path) {
    void* const library = dlopen(path, RTLD_NOW);
    const PDB_THUNK_INFO* record = reinterpret_cast<const PDB_THUNK_INFO* (*)()>(dlsym(library, "string_record"))();
    std::printf("%s %u %s\n", record->m_name, record->m_class_id, record->m_next == record ? "alone" : "shared");
    return library;
}

void share(const char* first_path, const char* second_path) {
    void* const first = load(first_path);
    void* const second = load(second_path);
    dlclose(first);
    dlclose(load(first_path));
    dlclose(second);
    dlclose(load(second_path));
}

void exchange_and_unload(const char* a_path, const char* b_path, bool a_first) {
    auto a = std::make_unique<GAUGE_LIBRARY>(a_path, RTLD_NOW | RTLD_GLOBAL);
    auto b = std::make_unique<GAUGE_LIBRARY>(b_path, RTLD_NOW | RTLD_GLOBAL);
    exchange_gauges(*a, *b);
    std::unique_ptr<GAUGE_LIBRARY>& staying = a_first ? b : a;
    (a_first ? a : b).reset();
    staying->write("c.odb", 11);
    std::printf("%s stays, wrote 11, read %d\n", a_first ? "b" : "a", staying->read("c.odb"));
    staying.reset();
}

void gauges(const char* a_path, const char* b_path) {
    exchange_and_unload(a_path, b_path, true);
    exchange_and_unload(a_path, b_path, false);
    const GAUGE_LIBRARY again(a_path, RTLD_NOW | RTLD_GLOBAL);
    std::printf("a again: %d records, read %d\n", again.records(), again.read("b.odb"));
}

// Starts a thread that stays inside a transfer far longer than the test waits: asleep, or busy writing dials.
void write_forever(bool busy) {
    static std::atomic<bool> inside = false;
    std::thread([busy] {
        write_to(PDB_ARCHIVE("a.odb"), [busy](PDB_BASE_SEGMENT& segment) {
            DIAL dial;
            dial.operator<<(pdb_segment_cast<ODB_SEGMENT>(segment));
            inside = true;
            if (!busy) {
                std::this_thread::sleep_for(std::chrono::seconds(100));
            }
            for (;;) {
                auto* another = new DIAL;
                void* pointer = another;
                segment.xfr_ptr(pointer, *DIAL::pdb_thunk());
            }
        });
    }).detach();
    while (!inside) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

PDB_REGISTER_CLASS(DIAL, DIAL, 0x6a0e0002);

void DIAL::operator<<(ODB_SEGMENT& segment) {
    const PDB_OBJECT_SCOPE scope(segment, *this);
    PDB_FIELD(segment, turns);
}

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "share" && argc == 4) {
        share(argv[2], argv[3]);
    } else if (mode == "gauges" && argc == 4) {
        gauges(argv[2], argv[3]);
    } else if (mode == "return-while-writing" || mode == "return-while-busy") {
        write_forever(mode == "return-while-busy");
    } else if (mode == "exit-while-writing") {
        write_forever(false);
        std::thread([] { std::exit(4); }).join();
    } else {
        const auto transfer = [](PDB_BASE_SEGMENT& segment) { segment.xfr_word_value(1); };
        write_to(PDB_ARCHIVE("a.odb"), transfer, {CLW_ZSTD_COMPRESSION, 1});
        read_from(PDB_ARCHIVE("a.odb"), transfer);
    }
}
