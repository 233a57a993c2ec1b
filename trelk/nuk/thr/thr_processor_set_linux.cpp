#include "trelk/nuk/thr/thr_processor_set.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

constexpr pid_t CALLING_THREAD = 0;

// A set of processors, wide enough for the largest kernel configuration. One cpu_set_t is not.
class AFFINITY {
public:
    static constexpr int CAPACITY = 8192;

    AFFINITY() = default;
    explicit AFFINITY(int processor) { CPU_SET_S(processor, sizeof m_sets, m_sets.data()); }

    bool read(pid_t thread) { return sched_getaffinity(thread, sizeof m_sets, m_sets.data()) == 0; }
    bool apply() const { return sched_setaffinity(CALLING_THREAD, sizeof m_sets, m_sets.data()) == 0; }

    bool contains(int processor) const { return CPU_ISSET_S(processor, sizeof m_sets, m_sets.data()); }
    int size() const { return CPU_COUNT_S(sizeof m_sets, m_sets.data()); }

private:
    std::array<cpu_set_t, CAPACITY / CPU_SETSIZE> m_sets{};
};

struct APPLY_AT_SCOPE_EXIT {
    const AFFINITY& m_affinity;

    ~APPLY_AT_SCOPE_EXIT() { m_affinity.apply(); }
};

}  // namespace

int thr_processor_count() {
    return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

int thr_usable_processor_count() {
    AFFINITY of_process;
    return of_process.read(getpid()) ? of_process.size() : 0;
}

bool thr_visit_processors(const std::function<void(int)>& visit) {
    AFFINITY of_process;
    AFFINITY of_thread;
    if (!of_process.read(getpid()) || !of_thread.read(CALLING_THREAD)) {
        return false;
    }
    const APPLY_AT_SCOPE_EXIT restore{of_thread};
    for (int processor = 0; processor < AFFINITY::CAPACITY; ++processor) {
        // The kernel has moved the thread by the time that apply() returns.
        if (of_process.contains(processor) && AFFINITY(processor).apply()) {
            visit(processor);
        }
    }
    return true;
}
