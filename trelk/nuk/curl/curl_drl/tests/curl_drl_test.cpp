#include "trelk/nuk/curl/curl_drl/curl_drl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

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

// Every default connection and every downloader keeps a handle, from whatever thread builds it.
TEST(CurlShim, ThreadsKeepHandlesAtOnce) {
    constexpr int THREADS = 8;
    constexpr int HANDLES_EACH = 25;
    std::vector<std::vector<void*>> made(THREADS);
    std::vector<std::thread> threads;
    for (std::vector<void*>& mine : made) {
        threads.emplace_back([&mine] {
            for (int i = 0; i < HANDLES_EACH; ++i) {
                mine.push_back(curl_drl_easy_init_nocleanup());
            }
        });
    }
    std::ranges::for_each(threads, &std::thread::join);

    std::set<void*> distinct;
    for (const std::vector<void*>& mine : made) {
        EXPECT_EQ(std::ranges::count(mine, nullptr), 0);
        distinct.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(distinct.size(), size_t{THREADS * HANDLES_EACH});
}

}  // namespace
