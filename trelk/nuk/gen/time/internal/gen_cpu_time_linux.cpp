#include "trelk/nuk/gen/time/internal/gen_cpu_time.h"

#include <sys/resource.h>

#include <ratio>

namespace {

uint64_t to_usec(const timeval& time) {
    return static_cast<uint64_t>(time.tv_sec * std::micro::den + time.tv_usec);
}

GEN_CPU_TIME cpu_time_of(int who) {
    rusage usage{};
    if (getrusage(who, &usage) != 0) {
        return {};
    }
    return {to_usec(usage.ru_utime), to_usec(usage.ru_stime)};
}

}  // namespace

GEN_CPU_TIME gen_own_cpu_time() {
    return cpu_time_of(RUSAGE_SELF);
}

GEN_CPU_TIME gen_children_cpu_time() {
    return cpu_time_of(RUSAGE_CHILDREN);
}
