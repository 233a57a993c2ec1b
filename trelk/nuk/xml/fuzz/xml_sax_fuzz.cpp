// XML documents through the SAX parser, from memory and from a file, which may also be compressed. Our events and our
// verdict must be plain Xerces-C's. Where ours met a bound, plain Xerces-C reads the document in a child with a budget
// of time and memory: what it reads within that, ours must read too.
#include <cstdint>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/xml/tests/xml_reference.h"

namespace {

using namespace xml_reference;

// Every text must come with its closing NUL.
class CHECKING_HANDLER : public TRACING_HANDLER {
public:
    using TRACING_HANDLER::characters;

    void characters(const char* text, unsigned int length) override {
        fuzz_require(text[length] == '\0', "a text ends with a NUL");
        TRACING_HANDLER::characters(text, length);
    }
};

void compare(const OUTCOME& ours, std::string_view document) {
    if (tells_of_a_bound(recorded_messages())) {
        fuzz_require(ours.refused, "a bound that was met refuses the document", recorded_messages());
        const std::string wrong = refusal_by_a_bound_is_wrong(document, false, recorded_messages());
        fuzz_require(wrong.empty(), wrong.c_str(), recorded_messages());
        return;
    }
    const OUTCOME plain = plain_sax(document);
    fuzz_require(ours.refused == plain.refused, plain.refused ? "plain Xerces-C refuses it" : "plain Xerces-C takes it",
                 recorded_messages());
    fuzz_require_same("the events", ours.trace, plain.trace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    xml_set_msg_local_vdebug_callback(record_message);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document = fuzz_text(data, size);

    recorded_messages().clear();
    CHECKING_HANDLER from_memory;
    const int errors = xml_parse(&from_memory, gsl::span<const char>(document.data(), document.size()), nullptr);
    compare({errors != 0, from_memory.trace}, document);

    const std::string path = fuzz_write_file("input.xml", {data, size});
    bool damaged = false;
    const std::string decoded = decoded_file(path, damaged);
    recorded_messages().clear();
    CHECKING_HANDLER from_file;
    const int file_errors = xml_parse(&from_file, path.c_str(), nullptr, false);
    if (damaged) {
        fuzz_require(file_errors != 0, "a damaged file is refused", recorded_messages());
    } else {
        compare({file_errors != 0, from_file.trace}, decoded);
    }
    return 0;
}
