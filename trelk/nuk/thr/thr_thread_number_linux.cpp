#include "trelk/nuk/thr/thr_thread_number.h"

#include <unistd.h>

int32_t thr_thread_number() {
    return static_cast<int32_t>(gettid());
}
