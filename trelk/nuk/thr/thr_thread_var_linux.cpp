#include <pthread.h>

#include <cerrno>

#include "trelk/nuk/thr/internal/thr_report.h"
#include "trelk/nuk/thr/thr_thread.h"

namespace {

// A variable holds its key plus one, because 0 is a valid key but means "not initialised" to callers.
pthread_key_t key_of(const THR_THREAD_VAR* variable) {
    return *variable - 1;
}

}  // namespace

int thr_thread_var_init(THR_THREAD_VAR* variable) {
    pthread_key_t key{};
    const int error = pthread_key_create(&key, nullptr);
    if (error != 0) {
        thr_debug_print("thr_thread_var_init() failed with error code %d", error);
    }
    *variable = error == 0 ? key + 1 : 0;
    return error;
}

void* thr_thread_var_get(const THR_THREAD_VAR* variable) {
    return *variable == 0 ? nullptr : pthread_getspecific(key_of(variable));
}

int thr_thread_var_set(const THR_THREAD_VAR* variable, void* value) {
    return *variable == 0 ? EINVAL : pthread_setspecific(key_of(variable), value);
}

int thr_thread_var_destroy(THR_THREAD_VAR* variable) {
    const int error = *variable == 0 ? EINVAL : pthread_key_delete(key_of(variable));
    *variable = 0;
    return error;
}
