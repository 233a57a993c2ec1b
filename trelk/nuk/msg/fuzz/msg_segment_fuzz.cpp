// Message trees, with their locations and generic objects, read from ".odb" segments of the persistent object
// database. A read that fails keeps the objects it made, so the target runs without the leak checker.
// "<program> -write_seeds=<folder>" writes the seed corpus.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/pdb/pdb_class_thunk.h"
#include "trelk/nuk/pdb/pdb_io.h"

namespace {

void transfer_root(PDB_BASE_SEGMENT& segment, void*& root) {
    segment.xfr_ptr(root, *MSG_POST::pdb_thunk());
}

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    const struct {
        CLW_COMPRESSION_TYPE type;
        int level;
        const char* name;
    } codecs[] = {{CLW_ZLIB_COMPRESSION, PDB_NO_COMPRESSION, "plain"},
                  {CLW_ZLIB_COMPRESSION, 1, "zlib"},
                  {CLW_ZSTD_COMPRESSION, 1, "zstd"}};
    for (const auto& codec : codecs) {
        std::stringstream stream;
        PDB_ARCHIVE archive(&stream);
        void* root = tree.get();
        pdb_write_ptr(archive, "", nullptr, transfer_root, root, 1 << 12, codec.level, codec.type);
        fuzz_write_seed(folder, codec.name, stream.str());
    }
}

}  // namespace

extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init();
    fuzz_write_seeds_if_asked(*argc, *argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    PDB_ARCHIVE archive(&stream);
    void* root = nullptr;
    try {
        pdb_read_ptr(archive, "", nullptr, transfer_root, root);
    } catch (const BRENVOX_EXCEPTION&) {
        return 0;
    }
    const std::unique_ptr<MSG_POST> message(static_cast<MSG_POST*>(root));
    if (message != nullptr) {
        std::string form;
        message->to_tcl_string(form);
        const std::unique_ptr<MSG_POST> copy(message->clone());
    }
    return 0;
}
