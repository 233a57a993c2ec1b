#include "testing/internal_error.h"

#include "testing/child_process.h"

namespace brenvox_testing {

testing::AssertionResult ends_in_internal_error(const std::function<void()>& body, std::string_view text,
                                                int exit_code) {
    const CHILD_RESULT result = run_forked(body);
    const std::string report = result.out + result.err;
    const bool reported = report.find("Internal Error") != std::string::npos && report.find(text) != std::string::npos;
    if (reported && result.exit_code == exit_code) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "expected an internal error with \"" << text << "\" and exit code "
                                       << exit_code << ", got exit code " << result.exit_code << " after:\n"
                                       << report;
}

}  // namespace brenvox_testing
