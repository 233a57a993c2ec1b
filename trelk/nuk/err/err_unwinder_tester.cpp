#include "trelk/nuk/err/err_unwinder_tester.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "trelk/h/brenvox_no_destructor.h"
#include "trelk/nuk/err/internal/err_assert.h"

namespace {

struct CAPTURE {
    ERR_UNWINDER* unwinder;
    const char* name;
    const void** counters;
    int count = 0;  // negative when the unwinder failed
};

class STATISTICS {
public:
    STATISTICS(std::string name1, std::string name2) : m_name1(std::move(name1)), m_name2(std::move(name2)) {}

    void record(const CAPTURE& first, const CAPTURE& second) {
        ++m_calls;
        if (first.count < 0 || second.count < 0) {
            ++(first.count >= 0 ? m_second_failed : second.count >= 0 ? m_first_failed : m_both_failed);
        } else if (std::equal(first.counters, first.counters + first.count, second.counters,
                              second.counters + second.count)) {
            ++m_successes;
        } else {
            record_differences(first, second);
        }
    }

    void print() const {
        const std::pair<std::string, long> rows[] = {
            {"ncalls", m_calls},
            {"nsuccesses", m_successes},
            {"nboth_failed", m_both_failed},
            {m_name1 + " failed", m_first_failed},
            {m_name2 + " failed", m_second_failed},
            {"ndifferent_lengths", m_different_lengths},
            {m_name1 + " shorter", m_first_shorter},
            {m_name2 + " shorter", m_second_shorter},
            {"ndifferent_pcs", m_different_counters},
        };
        std::printf("ERR_UNWINDER_TESTER: stats:\n");
        for (const auto& [label, count] : rows) {
            std::printf("  %30s %12ld\n", label.c_str(), count);
        }
    }

private:
    void record_differences(const CAPTURE& first, const CAPTURE& second) {
        if (first.count != second.count) {
            ++m_different_lengths;
            ++(first.count < second.count ? m_first_shorter : m_second_shorter);
        }
        for (int index = 0; index < std::min(first.count, second.count); ++index) {
            if (first.counters[index] != second.counters[index]) {
                ++m_different_counters;
                std::printf("pcs don't agree at posiiton %d: %s == %p, %s == %p\n", index, first.name,
                            first.counters[index], second.name, second.counters[index]);
            }
        }
    }

    std::atomic<int32_t> m_calls = 0;
    std::atomic<int32_t> m_successes = 0;
    std::atomic<int32_t> m_both_failed = 0;
    std::atomic<int32_t> m_first_failed = 0;
    std::atomic<int32_t> m_second_failed = 0;
    std::atomic<int32_t> m_different_lengths = 0;
    std::atomic<int32_t> m_first_shorter = 0;
    std::atomic<int32_t> m_second_shorter = 0;
    std::atomic<int32_t> m_different_counters = 0;
    std::string m_name1;
    std::string m_name2;
};

// Shared by all testers, and never destroyed; null until the first tester starts them.
constinit STATISTICS* stats = nullptr;

// The first tester names them.
void start_statistics(const std::string& name1, const std::string& name2) {
    static BRENVOX_NO_DESTRUCTOR<STATISTICS> shared(name1, name2);
    [[maybe_unused]] static STATISTICS* const started = stats = shared.get();
}

const struct STATISTICS_PRINTER {
    ~STATISTICS_PRINTER() {
        if (stats != nullptr) {
            stats->print();
        }
    }
} print_at_exit;

// A tester of testers would wait for its own construction.
ERR_UNWINDER* find_subject(const std::string& name) {
    return name == ERR_UNWINDER_TESTER::name() ? nullptr : ERR_UNWINDER::get_unwinder(name.c_str());
}

}  // namespace

constinit ERR_UNWINDER_TESTER* ERR_UNWINDER_TESTER::tester_unwinder_singleton_p = nullptr;

ERR_UNWINDER_TESTER::ERR_UNWINDER_TESTER() {
    const char* setting = std::getenv("BRENVOX_UNWINDER_TESTER");
    const std::string names = setting != nullptr && *setting != '\0' ? setting : "backtrace,libunwind";
    const size_t pos = names.find(',');
    ERR_ASSERT(std::string::npos != pos);
    m_name1 = names.substr(0, pos);
    m_name2 = names.substr(pos + 1);
    start_statistics(m_name1, m_name2);

    m_unwinder1 = find_subject(m_name1);
    ERR_ASSERT(m_unwinder1);
    m_unwinder2 = find_subject(m_name2);
    ERR_ASSERT(m_unwinder2);
}

const char* ERR_UNWINDER_TESTER::name() {
    return "tester";
}

const char* ERR_UNWINDER_TESTER::get_name() const {
    return name();
}

ERR_UNWINDER* ERR_UNWINDER_TESTER::get_unwinder() {
    static BRENVOX_NO_DESTRUCTOR<ERR_UNWINDER_TESTER> tester;
    static ERR_UNWINDER_TESTER* const published = tester_unwinder_singleton_p = tester.get();
    return published;
}

int ERR_UNWINDER_TESTER::get_stack_trace(const void** counters, int capacity, int skip, void* context) {
    const std::unique_ptr<const void*[]> pcs2(new (std::nothrow) const void*[std::max(capacity, 0)]);
    ERR_ASSERT(pcs2);
    CAPTURE captures[] = {{m_unwinder1, m_name1.c_str(), counters}, {m_unwinder2, m_name2.c_str(), pcs2.get()}};
    // Both must be called from one instruction, or their counters for this frame would differ. The volatile
    // index keeps the compiler from unrolling the loop.
    volatile size_t index = 0;
    while (index < std::size(captures)) {
        CAPTURE& capture = captures[index];
        index = index + 1;
        capture.count = capture.unwinder->get_stack_trace(capture.counters, capacity, skip + 1, context);
    }
    stats->record(captures[0], captures[1]);
    return captures[0].count;
}
