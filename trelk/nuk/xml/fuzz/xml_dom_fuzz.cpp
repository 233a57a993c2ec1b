// XML documents through the DOM parser, with the caller's error handler and without one. Our tree and our verdict must
// be plain Xerces-C's; without a handler a refusal gives no tree. Where ours met a bound, plain Xerces-C reads the
// document in a child with a budget of time and memory: what it reads within that, ours must read too.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/xml/tests/xml_reference.h"

using namespace xml_reference;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    xml_set_msg_local_vdebug_callback(record_message);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static XML_DOM_PARSER parser;  // one for all inputs, so that what a parse leaves behind shows in the next
    const std::string path = fuzz_write_file("input.xml", {data, size});
    recorded_messages().clear();
    const OUTCOME ours = ours_dom(parser, path, true);
    const OUTCOME alone = ours_dom(parser, path, false);
    fuzz_require(alone.refused == ours.refused, "a refusal reaches a caller without a handler", recorded_messages());
    fuzz_require_same("the tree without a handler", alone.trace, ours.refused ? "" : ours.trace);

    bool damaged = false;
    const std::string decoded = decoded_file(path, damaged);
    if (damaged || tells_of_a_bound(recorded_messages())) {
        fuzz_require(ours.refused, "a damaged file or a bound that was met refuses the document", recorded_messages());
        if (!damaged) {
            const std::string wrong = refusal_by_a_bound_is_wrong(decoded, true, recorded_messages());
            fuzz_require(wrong.empty(), wrong.c_str(), recorded_messages());
        }
        return 0;
    }
    const OUTCOME plain = plain_dom(decoded);
    fuzz_require(ours.refused == plain.refused, plain.refused ? "plain Xerces-C refuses it" : "plain Xerces-C takes it",
                 recorded_messages());
    fuzz_require_same("the tree", ours.trace, plain.trace);
    return 0;
}
