#include "tools/cpp/kiv_barebones/kiv_barebones_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using NOTIFIER = KIV_BAREBONES_NOTIFIER;

struct RECORDER : NOTIFIER::OBSERVER {
    RECORDER(std::string name, std::string& log) : name(std::move(name)), log(log) {}
    ~RECORDER() override { NOTIFIER::remove_observer(this); }

    void mapping_added(const void*, uint64_t size) override { log += name + '+' + std::to_string(size); }
    void mapping_removed(const void*, uint64_t size) override { log += name + '-' + std::to_string(size); }

    std::string name;
    std::string& log;
};

TEST(Notifier, TellsEachObserverOnceNewestFirst) {
    std::string log;
    RECORDER a("a", log), b("b", log), c("c", log);
    for (RECORDER* observer : {&a, &b, &a, static_cast<RECORDER*>(nullptr), &c}) {
        NOTIFIER::add_observer(observer);
    }
    NOTIFIER::notify_mapping_added(&log, 1);
    NOTIFIER::remove_observer(&b);
    NOTIFIER::remove_observer(nullptr);
    NOTIFIER::notify_mapping_removed(&log, 2);

    EXPECT_EQ(log, "c+1b+1a+1c-2a-2");
    EXPECT_TRUE(NOTIFIER::is_registered(&a));
    EXPECT_FALSE(NOTIFIER::is_registered(&b));
    EXPECT_FALSE(NOTIFIER::is_registered(nullptr));
    EXPECT_EQ(b.next, nullptr);
}

TEST(Notifier, LosesNothingWhileOthersComeAndGo) {
    constexpr size_t THREADS = 3;
    constexpr size_t ROUNDS = 1000;
    std::string log;
    RECORDER steady("", log);
    NOTIFIER::add_observer(&steady);
    {
        std::vector<std::jthread> threads(THREADS);
        for (std::jthread& thread : threads) {
            thread = std::jthread([] {
                for (size_t round = 0; round < ROUNDS; ++round) {
                    std::string own_log;
                    RECORDER passing("", own_log);
                    NOTIFIER::add_observer(&passing);
                    NOTIFIER::notify_mapping_added(nullptr, 1);
                }
            });
        }
    }
    EXPECT_EQ(log.size(), THREADS * ROUNDS * std::string("+1").size());
}

}  // namespace
