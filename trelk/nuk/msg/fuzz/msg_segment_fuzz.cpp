// Message trees, with their locations and generic objects, read from ".odb" segments of the persistent object
// database. A tree that was read owns each of its parts alone, so that deleting it touches no object twice; written
// again and read back, it gives the same bytes once more. A read that fails keeps the objects it made, so the target
// runs without the leak checker.
// "<program> -write_seeds=<folder>" writes the seed corpus.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/h/brenvox_exception_sys.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/location/msg_rpw_loc_schema.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"

namespace {

// The transfer of a segment that holds one message tree, read into or written from the root.
TRANSFER tree_at(void*& root) {
    return [&root](ODB_SEGMENT& segment) { segment.xfr_ptr(root, *MSG_POST::pdb_thunk()); };
}

// The objects of a tree that are deleted with it, each of which must be reached once.
class OWNED_PARTS {
public:
    bool add_tree(const MSG_POST& message) {
        if (!add(&message)) {
            return false;
        }
        for (const MSG_POST* sub_msg : message.sub_messages()) {
            if (!add_tree(*sub_msg)) {
                return false;
            }
        }
        for (auto location = message.begin_location(); location != message.end_location(); ++location) {
            if (!add(*location) ||
                ((*location)->get_location() != nullptr && !add_schema(*(*location)->get_location()))) {
                return false;
            }
        }
        return true;
    }

private:
    bool add(const void* object) { return m_seen.insert(object).second; }

    bool add_schema(const MSG_LOCATION_SCHEMA& schema) {
        if (!add(&schema)) {
            return false;
        }
        if (schema.get_location_type() == MSG_LOCATION_RPW) {
            const MSG_LOCATION_SCHEMA* nested = schema.cast_to_rpw()->get_nested_location_schema();
            return nested == nullptr || add_schema(*nested);
        }
        if (schema.get_location_type() == MSG_LOCATION_GEN) {
            const MSG_GEN_LOCATION_SCHEMA& generic = *schema.cast_to_gen();
            for (auto object = generic.get_objects_begin(); object != generic.get_objects_end(); ++object) {
                if (!add(*object)) {
                    return false;
                }
            }
        }
        return true;
    }

    std::set<const void*> m_seen;
};

void write_seeds(const std::string& folder) {
    const auto tree = msg_fuzz_sample_tree();
    const MSG_TEXT_LOCATION_SCHEMA range("top.v", 4, 1);
    const MSG_RPW_LOCATION_SCHEMA inner("r.rpt", &range);
    tree->add_location(new MSG_LOCATION("r.rpt", new MSG_RPW_LOCATION_SCHEMA("r.rpt", &inner), "section"));
    void* root = tree.get();
    for (CODEC codec : CODECS) {
        codec.chunk_size = 1 << 12;
        fuzz_write_seed(folder, codec.name, write_segment(tree_at(root), codec));
    }

    // The nested schema of a report-window schema is also the schema of a location before it, which no program
    // writes and a reader refuses. The tree is left undeleted, since it would delete that schema twice.
    auto* shared = new MSG_POST;
    shared->set_type(MSG_TYPE_WARNING);
    auto* report = new MSG_RPW_LOCATION_SCHEMA("r.rpt", &range);
    shared->add_location(new MSG_LOCATION("first", report->get_nested_location_schema(), ""));
    shared->add_location(new MSG_LOCATION("second", report, ""));
    void* shared_root = shared;
    fuzz_write_seed(folder, "shared_nested_schema", write_segment(tree_at(shared_root)));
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
    if (root == nullptr) {
        return 0;
    }
    fuzz_require(OWNED_PARTS().add_tree(*static_cast<MSG_POST*>(root)), "no part of a tree is owned twice");
    const std::unique_ptr<MSG_POST> message(static_cast<MSG_POST*>(root));
    (void)msg_fuzz_tcl_form(*message);
    const std::unique_ptr<MSG_POST> copy(message->clone());

    const std::string written = write_segment(tree_at(root));
    void* again = nullptr;
    try {
        read_segment(written, tree_at(again));
    } catch (const BRENVOX_EXCEPTION&) {
        fuzz_require(false, "a segment that was written reads back");
    }
    const std::unique_ptr<MSG_POST> read_again(static_cast<MSG_POST*>(again));
    fuzz_require_same("the segment of the tree read back and the first", write_segment(tree_at(again)), written);
    return 0;
}
