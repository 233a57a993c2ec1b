#include "trelk/nuk/gen/determinism/internal/gen_cookie_event.h"

#include "trelk/nuk/gen/determinism/internal/gen_cookie_log.h"
#include "trelk/nuk/gen/obfuscation/gen_obfuscator.h"

namespace {

std::string reason_of(const GEN_COOKIE_EVENT& event) {
    if (event.past_end) {
        return "Divergence Detected. More cookies have been logged than expected.";
    }
    if (event.watched) {
        return "User forced event. The cookie ID is being watched.";
    }
    if (event.logged.get_name() != event.expected.get_name()) {
        return "Divergence Detected. The cookie name is unexpected.";
    }
    return "Divergence Detected. The cookie value is unexpected.";
}

}  // namespace

bool GEN_COOKIE_EVENT::matches() const {
    return logged.get_hash() == expected.get_hash() && logged.get_name() == expected.get_name() &&
           logged.get_module() == expected.get_module();
}

std::vector<std::string> GEN_COOKIE_EVENT::lines() const {
    std::vector<std::string> lines = {
        "COOKIE_BUSTER Event:",
        "    Expected = (" + expected.string() + ")",
        "    Actual   = (" + logged.string() + ")",
        "    ID       = " + std::to_string(id),
        "    Reason: " + reason_of(*this),
    };
    if (logged.get_name() == expected.get_name() && !matches()) {
        lines.push_back("    Description: " + GEN::OBFUSCATOR::empty_if_obfuscated(
                                                  GEN::COOKIE_BUSTER::OBFUSCATION_MAP_NAME, logged.get_description()));
    }
    return lines;
}
