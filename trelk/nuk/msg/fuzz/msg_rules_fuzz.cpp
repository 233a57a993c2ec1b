// Suppression rules: a wildcard file (".srf") and, after a NUL byte, a file of rules by example (".frf"), both text
// message files, applied to a few messages the way a report applies them.
#include <cstdint>
#include <memory>
#include <string>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/msg/fuzz/msg_fuzz_samples.h"
#include "trelk/nuk/msg/report/msg_report_file.h"
#include "trelk/nuk/msg/rules/msg_new_suppression.h"
#include "trelk/nuk/msg/rules/msg_suppress_rule.h"
#include "trelk/nuk/msg/rules/msg_suppressor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_process_init();
    cfg_set_off("msg_sqlite");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz_text(data, size);
    const size_t split = std::min(input.find('\0'), input.size());
    const std::string wildcard = fuzz_write_file("top.srf", {data, split});
    const std::string examples =
        fuzz_write_file("top.frf", {data + std::min(split + 1, size), size - std::min(split + 1, size)});

    MSG_NEW_SUPPRESSION_RULE_COLLECTION rules;
    MSG_NEW_RULE_READER_FROM_SRF(wildcard).get_rules(rules);
    const std::unique_ptr<MSG_POST> sample = msg_fuzz_sample_tree();
    (void)rules.is_match(sample.get());
    (void)rules.is_match(9999, "any text at all", "top|u1");
    MSG_SUPPRESSOR_BY_RULES(&rules).handle_suppression(sample.get());

    MSG_REPORT_FILE file(examples);
    if (file.read_messages()) {
        for (auto message = file.begin_messages(); message != file.end_messages(); ++message) {
            MSG_SUPPRESS_RULE rule(*message);
            (void)rule.add_rule(*message);
            (void)rule.suppress_msg(sample.get(), false);
            rule.flag_msg(sample.get());
        }
    }
    return 0;
}
