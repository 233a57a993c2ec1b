// Message trees, with their locations and generic objects, read from ".odb" segments of the persistent object
// database. A read that fails keeps the objects it made, so the target runs without the leak checker.
// "<program> -write_seeds=<folder>" writes the seed corpus.
#include <cstdint>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

// The transfer of a segment that holds one message tree, read into or written from the root.
TRANSFER tree_at(void*& root) {
    return [&root](ODB_SEGMENT& segment) { segment.xfr_ptr(root, *MSG_POST::pdb_thunk()); };
}

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    void* root = tree.get();
    for (CODEC codec : CODECS) {
        codec.chunk_size = 1 << 12;
        fuzz_write_seed(folder, codec.name, write_segment(tree_at(root), codec));
    }
}

}  // namespace

extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    void* root = nullptr;
    try {
        read_segment(std::string(fuzz_text(data, size)), tree_at(root));
    } catch (const BRENVOX_EXCEPTION&) {
        return 0;
    }
    const std::unique_ptr<MSG_POST> message(static_cast<MSG_POST*>(root));
    if (message != nullptr) {
        (void)msg_fuzz_tcl_form(*message);
        const std::unique_ptr<MSG_POST> copy(message->clone());
    }
    return 0;
}
