#include "trelk/nuk/ytcl/interpreter/ytcl_queue.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "testing/wait_until.h"
#include "trelk/nuk/ytcl/packages/ytcl_registry.h"
#include "trelk/nuk/ytcl/tests/ytcl_testing.h"

namespace {

using namespace ytcl_testing;

int post_cmd(ClientData, Tcl_Interp*, int, const char* argv[]) {
    return ytcl_post(argv[1], true);
}

// Has another thread post its argument, and returns once that is queued.
int post_from_elsewhere_cmd(ClientData, Tcl_Interp*, int, const char* argv[]) {
    std::thread([command = std::string(argv[1])] { ytcl_post(command.c_str()); }).join();
    return TCL_OK;
}

YTCL_CALLBACK g_commands[] = {{post_cmd, "post"}, {post_from_elsewhere_cmd, "post_from_elsewhere"}, {}};

constexpr int QUEUE_CAPACITY = 2000;
constexpr const char* CLOSING = "The application is ending";

TEST(Queue, APostOnTheMainThreadRunsAtOnceAndGlobally) {
    ytcl_register_callbacks(g_commands);
    std::string text;
    EXPECT_EQ(ytcl_post("error broken", true, &text), TCL_ERROR);
    EXPECT_EQ(text, "broken");
    EXPECT_EQ(ytcl_post_tcl_eval("error unheard", false), TCL_OK);
    EXPECT_EQ(eval("apply {{} {post {set where global}}}; set where"), "global");
}

TEST(Queue, CommandsWaitWhileFlushingIsOff) {
    ytcl_set_is_flush_queue_enabled(false);
    ytcl_post("lappend order 1");
    EXPECT_EQ(ytcl_post("lappend order never", true), TCL_ERROR);
    ytcl_post("lappend order 2");
    ytcl_flush_queue(false, false);
    EXPECT_FALSE(ytcl_is_ytcl_queue_empty());

    ytcl_set_is_flush_queue_enabled(true);
    ytcl_flush_queue(true, true);
    EXPECT_EQ(eval("set order"), "1 2");
}

TEST(Queue, AFlushOnAnotherThreadDropsTheCommands) {
    std::jthread poster([] { EXPECT_EQ(ytcl_post("set dropped 1", true), TCL_ERROR); });
    ASSERT_TRUE(brenvox_testing::wait_until([] { return !ytcl_is_ytcl_queue_empty(); }));
    std::thread([] { ytcl_flush_queue(false, false); }).join();
    EXPECT_EQ(eval("info exists dropped"), "0");
}

// Every third post waits for its number to come back, and every seventh command posts another.
void post_numbered_commands(int thread, int count) {
    for (int number = 1; number <= count; ++number) {
        std::string command = "step " + std::to_string(thread) + ' ' + std::to_string(number);
        if (number % 7 == 0) {
            command = "set own [" + command + "]; apply {own {post {incr nested}; set own}} $own";
        }
        const bool wait = number % 3 == 0;
        std::string text;
        ASSERT_EQ(ytcl_post(command.c_str(), wait, &text), TCL_OK) << text;
        ASSERT_EQ(text, wait ? std::to_string(number) : "");
    }
}

TEST(Queue, ManyThreadsGetTheirCommandsRunOnceAndInOrder) {
    constexpr int THREADS = 8;
    constexpr int POSTS = 10'000;
    ytcl_register_callbacks(g_commands);
    eval("proc step {thread number} {if {[incr ::steps($thread)] != $number} {incr ::disorder}; set number}");

    std::atomic<int> finished = 0;
    std::vector<std::jthread> posters;
    for (int thread = 0; thread < THREADS; ++thread) {
        posters.emplace_back([thread, &finished] {
            post_numbered_commands(thread, POSTS);
            ++finished;
        });
    }
    while (finished < THREADS || !ytcl_is_ytcl_queue_empty()) {
        ytcl_flush_queue(true, false);
    }
    EXPECT_EQ(eval("info exists disorder"), "0");
    EXPECT_EQ(eval("set nested"), std::to_string(THREADS * (POSTS / 7)));
    for (int thread = 0; thread < THREADS; ++thread) {
        EXPECT_EQ(eval("set steps(" + std::to_string(thread) + ")"), std::to_string(POSTS));
    }
}

TEST(Queue, ADrainLeavesWhatComesInMeanwhileForTheNext) {
    ytcl_register_callbacks(g_commands);
    std::thread([] { ytcl_post("lappend order 1; post_from_elsewhere {lappend order 3}; lappend order 2"); }).join();
    ytcl_flush_queue(false, false);
    EXPECT_EQ(eval("set order"), "1 2");
    EXPECT_FALSE(ytcl_is_ytcl_queue_empty());
    ytcl_flush_queue(false, false);
    EXPECT_EQ(eval("set order"), "1 2 3");
}

TEST(Queue, APosterThatDoesNotWaitIsHeldBackWhileTheQueueIsFull) {
    constexpr int POSTS = 3 * QUEUE_CAPACITY;
    eval("proc step {number} {if {[incr ::steps] != $number} {incr ::disorder}}");
    std::atomic<int> posted = 0;
    std::jthread poster([&] {
        for (int number = 1; number <= POSTS; ++number) {
            ytcl_post(("step " + std::to_string(number)).c_str());
            ++posted;
        }
    });
    ASSERT_TRUE(brenvox_testing::wait_until([&] { return posted >= QUEUE_CAPACITY; }));
    ytcl_flush_queue(false, false);
    EXPECT_LE(std::stoi(eval("set steps")), QUEUE_CAPACITY) << "one drain ran more than the queue may hold";

    while (posted < POSTS || !ytcl_is_ytcl_queue_empty()) {
        ytcl_flush_queue(true, false);
    }
    EXPECT_EQ(eval("set steps"), std::to_string(POSTS));
    EXPECT_EQ(eval("info exists disorder"), "0");
}

// As when the main thread ends a runner and waits for its thread, which is still passing the child's output on.
TEST(Queue, APosterHeldBackGoesOnWhenNobodyDrains) {
    std::thread([] {
        for (int number = 0; number <= QUEUE_CAPACITY + 10; ++number) {
            ytcl_post("incr posts");
        }
    }).join();
    ytcl_flush_queue(false, false);
    EXPECT_EQ(eval("set posts"), std::to_string(QUEUE_CAPACITY + 11));
}

// As at the end of the event loop, while a worker is still posting without pause.
TEST(Queue, ClosingLetsAHeldBackPosterGoOnAtOnce) {
    std::atomic<int> posted = 0;
    std::jthread poster([&] {
        for (int number = 0; number <= QUEUE_CAPACITY; ++number) {
            ytcl_post("incr posts");
            ++posted;
        }
    });
    ASSERT_TRUE(brenvox_testing::wait_until([&] { return posted == QUEUE_CAPACITY; }));
    const auto closed_at = std::chrono::steady_clock::now();
    ytcl_close_queue(CLOSING);
    poster.join();
    EXPECT_LT(std::chrono::steady_clock::now() - closed_at, std::chrono::milliseconds(500))
        << "the poster waited for a drain that will not come";
    ytcl_reopen_queue();
    ytcl_flush_queue(false, false);
    EXPECT_EQ(eval("set posts"), std::to_string(QUEUE_CAPACITY + 1)) << "what nobody waits for is kept";
}

TEST(Queue, AClosedQueueAnswersWaitingPostersAtOnce) {
    auto post_elsewhere = [](const char* command) {
        std::string text;
        int code = TCL_OK;
        std::thread([&] { code = ytcl_post(command, true, &text); }).join();
        return std::pair(code, text);
    };
    std::jthread waiting([] {
        std::string text;
        EXPECT_EQ(ytcl_post("set never 1", true, &text), TCL_ERROR);
        EXPECT_EQ(text, CLOSING);
    });
    std::thread([] { ytcl_post("lappend kept 1"); }).join();
    ASSERT_TRUE(brenvox_testing::wait_until([] { return !ytcl_is_ytcl_queue_empty(); }));
    ytcl_close_queue(CLOSING);
    waiting.join();

    EXPECT_EQ(post_elsewhere("set never 2"), std::pair(TCL_ERROR, std::string(CLOSING)));
    EXPECT_EQ(ytcl_post("set own 1", true), TCL_OK) << "the main thread's posts still run";
    std::thread([] { ytcl_post("lappend kept 2"); }).join();
    ytcl_flush_queue(false, false);
    EXPECT_EQ(eval("set kept"), "1 2");
    EXPECT_EQ(eval("info exists never"), "0");

    ytcl_reopen_queue();
    std::atomic<bool> answered = false;
    std::jthread asker([&] {
        std::string text;
        EXPECT_EQ(ytcl_post("expr {1 + 1}", true, &text), TCL_OK);
        EXPECT_EQ(text, "2");
        answered = true;
    });
    while (!answered) {
        ytcl_flush_queue(true, false);
    }
}

}  // namespace
