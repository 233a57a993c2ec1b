#include "trelk/nuk/curl/curl_drl/curl_drl.h"

#include <gtest/gtest.h>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

TEST(CurlShim, ARejectedOptionEndsTheProcess) {
    constexpr int UNKNOWN = 9999;
    void* curl = curl_drl_easy_init_nocleanup();
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { curl_drl_easy_setopt(curl, UNKNOWN, 1); }, "longval"},
        {[&] { curl_drl_easy_setopt_ll(curl, 30000 + UNKNOWN, 1); }, "longval"},
        {[&] { curl_drl_easy_setopt_ptr(curl, 10000 + UNKNOWN, nullptr); }, "ptr"},
        {[&] { curl_drl_easy_setopt_str(curl, 10000 + UNKNOWN, ""); }, "strval"},
    };
    for (const auto& [set, argument] : cases) {
        const CHILD_RESULT child = run_forked(set);
        EXPECT_EQ(child.exit_code, 255);
        EXPECT_EQ(child.err, "CURLE_OK == curl_easy_setopt(curl, tag, " + argument + ")\n");
    }
}

}  // namespace
