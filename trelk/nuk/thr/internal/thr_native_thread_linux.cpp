#include "trelk/nuk/thr/internal/thr_native_thread.h"

#include <cerrno>

namespace {

bool succeeded(int error) {
    if (error != 0) {
        errno = error;
    }
    return error == 0;
}

}  // namespace

bool THR_NATIVE_THREAD::start(void* (*routine)(void*), void* argument, size_t stack_size) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    size_t default_size = 0;
    pthread_attr_getstacksize(&attributes, &default_size);
    if (stack_size > default_size) {
        pthread_attr_setstacksize(&attributes, stack_size);
    }
    const int error = pthread_create(&m_thread, &attributes, routine, argument);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        m_thread = {};
    }
    return succeeded(error);
}

bool THR_NATIVE_THREAD::join() {
    return succeeded(m_thread == pthread_t{} ? ESRCH : pthread_join(m_thread, nullptr));
}

bool THR_NATIVE_THREAD::detach() {
    return succeeded(m_thread == pthread_t{} ? ESRCH : pthread_detach(m_thread));
}
